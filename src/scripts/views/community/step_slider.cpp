#include "step_slider.h"

#include "social_kit_rules.h"

#include <QSignalBlocker>
#include <algorithm>

StepSlider::StepSlider(int minimum, int maximum, int step, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), _minimum(minimum), _maximum(std::max(minimum, maximum)),
      _step(std::max(1, step)) {
    // One position per grid point, and one more for a maximum off the grid.
    const int span = _maximum - _minimum;
    setRange(0, span / _step + (span % _step ? 1 : 0));
    setSingleStep(1);
    setPageStep(1);
    setValue(0);
    connect(this, &QSlider::valueChanged, this,
            [this](int position) { emit amount_changed(amount_at(position)); });
}

void StepSlider::set_amount_range(int minimum, int maximum, int step) {
    const int keep = amount();
    _minimum = minimum;
    _maximum = std::max(minimum, maximum);
    _step = std::max(1, step);
    const QSignalBlocker quiet(this);
    const int span = _maximum - _minimum;
    setRange(0, span / _step + (span % _step ? 1 : 0));
    setValue(position_of(std::clamp(keep, _minimum, _maximum)));
}

int StepSlider::amount_at(int position) const {
    // In 64 bits: the position past the last grid point may step beyond an int near its top.
    return int(std::min<qint64>(_maximum, _minimum + qint64(position) * _step));
}

int StepSlider::position_of(int amount) const {
    const int snapped = social_kit_rules::snap_to_step(amount, _minimum, _maximum, _step);
    if (snapped >= _maximum) return maximum();
    return (snapped - _minimum) / _step;
}

int StepSlider::amount() const {
    return amount_at(value());
}

void StepSlider::set_amount(int value) {
    setValue(position_of(value));
}
