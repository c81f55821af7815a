#pragma once
// A horizontal slider over amounts from a minimum to a maximum in steps: a drag rests on the grid
// counted from the minimum, and the maximum stays selectable when it lies off that grid. The
// underlying QSlider runs over grid positions; `amount` is what the caller reads and sets.
//
// Owned by its parent; main thread only.
#include <QSlider>

class StepSlider : public QSlider {
    Q_OBJECT
public:
    StepSlider(int minimum, int maximum, int step, QWidget* parent = nullptr);

    int amount() const;
    // Sets the amount (snapped to the grid); emits `amount_changed` when it changes, as a drag does.
    void set_amount(int value);
    int amount_minimum() const { return _minimum; }
    int amount_maximum() const { return _maximum; }
    int step() const { return _step; }
    // Changes the range and step; the amount is held to the new range and snapped to its grid,
    // without `amount_changed`.
    void set_amount_range(int minimum, int maximum, int step);

signals:
    void amount_changed(int amount);

private:
    int amount_at(int position) const;
    int position_of(int amount) const;

    int _minimum, _maximum, _step;
};
