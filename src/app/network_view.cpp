/*
 * Keeps one network with its activations and draws both to fill the widget. Show only stores them
 * and asks for a repaint; paintEvent later draws from what is stored, so a resize needs no new
 * call of Show.
 */
#include "app/network_view.h"

#include <QPainter>
#include <QSizePolicy>

#include <utility>

#include "inspector/network_picture.h"
#include "pictures/qt_canvas.h"

TNetworkView::TNetworkView(QWidget* Parent) : QWidget(Parent)
{
    // The picture scales with the window; below this the nodes' values would not be legible.
    setMinimumSize(360, 160);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TNetworkView::Show(minebots::Network Net, std::vector<std::vector<double>> Activations)
{
    FNet = std::move(Net);
    FActivations = std::move(Activations);
    update();
}

void TNetworkView::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    Painter.fillRect(rect(), Qt::white);
    // Before the first Show there is no network, and the widget stays plain white.
    if (!FNet)
        return;
    TQtCanvas Canvas(Painter);
    Painter.setRenderHint(QPainter::Antialiasing, true);
    DrawNetwork(Canvas, *FNet, FActivations, width(), height());
}
