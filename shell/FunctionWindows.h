#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <memory>

// Which window each function button of the main window opens, by the button's tag. A window
// joins the terminal with one line in Standard(); a function without a window only says that
// it is not available yet.
class TFunctionWindows {
public:
    // Makes the window with the main window as its owner; it is shown modally and destroyed
    // when it closes.
    using TFactory = std::function<std::unique_ptr<QDialog>(QWidget* owner)>;

    static const QString NotAvailable;

    // Every function window the terminal has.
    static TFunctionWindows Standard();

    void Register(int tag, TFactory factory) { factories[tag] = std::move(factory); }
    // The window for the tag; null when it has none yet.
    std::unique_ptr<QDialog> Create(int tag, QWidget* owner) const;
    bool Has(int tag) const { return factories.count(tag) != 0; }

    // The usual factory: the window's constructor with its owner.
    template <class TWindow> static TFactory Make() {
        return [](QWidget* owner) { return std::make_unique<TWindow>(owner); };
    }

private:
    std::map<int, TFactory> factories;
};
