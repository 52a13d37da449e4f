#pragma once

#include <QWidget>

#include <optional>
#include <vector>

#include "minebots/world.h"

// The picture of one network with the activations of its nodes.
class TNetworkView : public QWidget {
public:
    explicit TNetworkView(QWidget* Parent = nullptr);

    // No activations leave the nodes white.
    void Show(minebots::Network Net, std::vector<std::vector<double>> Activations);
    const std::vector<std::vector<double>>& Activations() const { return FActivations; }

    QSize sizeHint() const override { return {520, 230}; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    std::optional<minebots::Network> FNet;
    std::vector<std::vector<double>> FActivations;
};
