#pragma once

#include <string>

class QWidget;

// Where the window's errors go; tests capture them.
class TErrorReporter {
public:
    virtual ~TErrorReporter() = default;
    virtual void Report(const std::string& Message) = 0;
};

// Prints the message on stderr and, where there is a screen to show it on, in a message box.
class TMessageBoxReporter : public TErrorReporter {
public:
    explicit TMessageBoxReporter(QWidget* Parent = nullptr) : FParent(Parent) {}
    void Report(const std::string& Message) override;

private:
    QWidget* FParent;
};
