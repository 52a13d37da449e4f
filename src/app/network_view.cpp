#include "app/network_view.h"

#include <QPainter>

#include "inspector/network_picture.h"
#include "pictures/qt_canvas.h"

TNetworkView::TNetworkView(QWidget* Parent) : QWidget(Parent)
{
    setFixedSize(520, 230);
}

void TNetworkView::Show(const TNeuralNet& Net, std::vector<std::vector<double>> Activations)
{
    FNet = &Net;
    FActivations = std::move(Activations);
    update();
}

void TNetworkView::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    Painter.fillRect(rect(), Qt::white);
    if (!FNet)
        return;
    TQtCanvas Canvas(Painter);
    Painter.setRenderHint(QPainter::Antialiasing, true);
    DrawNetwork(Canvas, *FNet, FActivations, width(), height());
}
