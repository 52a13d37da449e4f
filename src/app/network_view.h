#pragma once

#include <QWidget>

#include <vector>

#include "inspector/network_picture.h"

// The picture of one network with the activations of its nodes.
class TNetworkView : public QWidget {
public:
    explicit TNetworkView(QWidget* Parent = nullptr);

    // Net must stay alive while it is shown; no activations leave the nodes white.
    void Show(const TNeuralNet& Net, std::vector<std::vector<double>> Activations);
    const std::vector<std::vector<double>>& Activations() const { return FActivations; }

    QSize sizeHint() const override { return {520, 230}; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    const TNeuralNet* FNet = nullptr;
    std::vector<std::vector<double>> FActivations;
};
