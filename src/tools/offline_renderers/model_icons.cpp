/*
 * Walks the asset inventory and turns each entry it can picture into one trimmed file. _open_next
 * looks for the next usable entry and sets up its stage, Frame aims the view, Draw forces a
 * drawing, and Take saves the picture, frees the stage and leads back to Open. _index stays on the
 * entry in work from Open to Take, so all these steps read the same kind and key. Running out of
 * entries is the successful end, even if none was usable.
 */
#include "model_icons.h"

#include "console.h"
#include "image_tools.h"
#include "model_stage.h"
#include "offline_run.h"
#include "resources.h"
#include "reward_stage.h"
#include "user_args.h"

#include <QDir>
#include <cmath>

namespace orl = offline_rules;

namespace {
constexpr int SETTLE_FRAMES = 10;
constexpr int FRAMED_FRAMES = 6;
constexpr double LIGHT_BOOST = 1.3;
constexpr double CRATE_LIGHT_BOOST = 2.1;
} // namespace

ModelIcons::ModelIcons(QWidget* parent) : PictureRun(parent) {}

void ModelIcons::_next() {
    switch (_step) {
    case Step::Begin:
        if (!_begin()) return _finish(EXIT_FAILURE);
        _step = Step::Open;
        break;
    case Step::Open:
        if (!_open_next()) {
            console_line(QString("FERTIG %1 Bilder in %2").arg(_written).arg(_folder));
            return _finish(EXIT_SUCCESS);
        }
        _wait_frames(SETTLE_FRAMES);
        _step = Step::Frame;
        break;
    case Step::Frame: {
        // Holds a value without a check, because _open_next passes over kinds that have no view.
        const auto view = orl::icon_view(_entries[_index].kind);
        _stage->frame_for_icon(view->yaw, view->pitch, orl::ICON_FILL);
        _wait_frames(FRAMED_FRAMES);
        _step = Step::Draw;
        break;
    }
    case Step::Draw:
        _stage->snapshot(); // a forced draw
        _wait_frames(1);
        _step = Step::Take;
        break;
    case Step::Take:
        if (!_take()) return _finish(EXIT_FAILURE);
        delete _stage;
        _stage = nullptr;
        _wait_frames(1);
        _step = Step::Open;
        break;
    }
}

bool ModelIcons::_begin() {
    _only = orl::only_keys(UserArgs::last_value("--only="));
    const QString path = orl::inventory_path(Resources::root());
    const auto inventory = orl::read_inventory(path);
    if (!inventory) {
        console_warning("Bestandsliste fehlt oder ist unlesbar: " + path);
        return false;
    }
    if (!offline_run::gl_ready()) return false;
    _entries = *inventory;
    _folder = orl::out_folder(Resources::root(), UserArgs::last_value("--ordner="));
    QDir().mkpath(_folder);
    return true;
}

bool ModelIcons::_open_next() {
    // _index starts at -1, so the first call tests entry 0 and a later one resumes behind the
    // entry just taken.
    while (++_index < _entries.size()) {
        const orl::InventoryEntry& entry = _entries[_index];
        if (!orl::icon_view(entry.kind)) continue;
        // An empty list of keys means no filter.
        if (!_only.isEmpty() && !_only.contains(entry.key)) continue;
        if (!ModelStage::available(entry.key)) continue;
        _stage = new ModelStage(this);
        _stage->key = entry.key;
        _stage->kind = orl::stage_kind(entry.kind);
        _stage->active = true;
        _stage->show_plinth = false;
        _stage->auto_spin = false;
        _stage->light_boost = LIGHT_BOOST;
        if (entry.kind == "items") {
            _stage->pose_time = RewardStage::OPEN_AT;
            // Replaces the boost set above and does not multiply it: a crate gets 2.1, not 1.3
            // times 2.1.
            _stage->light_boost = CRATE_LIGHT_BOOST;
        }
        // ICON_SIZE counts device pixels and the geometry logical ones: 512 at ratio 1.5 gives
        // 341, no longer an exact match. _take therefore scales a picture of another width back to
        // ICON_SIZE.
        const int side = int(std::round(orl::ICON_SIZE / devicePixelRatioF()));
        _stage->setGeometry(0, 0, side, side);
        _stage->show();
        return true;
    }
    return false;
}

bool ModelIcons::_take() {
    const orl::InventoryEntry& entry = _entries[_index];
    QImage picture = _stage->snapshot();
    if (!picture.isNull() && picture.width() != orl::ICON_SIZE)
        picture = ImageTools::resize_lanczos(picture, QSize(orl::ICON_SIZE, orl::ICON_SIZE));
    // Trimming comes after the scaling, so the saved file may be smaller than ICON_SIZE.
    if (!offline_run::save(orl::trim(picture), QDir(_folder).filePath(entry.key + ".png"))) return false;
    console_line("BILD " + entry.key + " " + entry.kind);
    ++_written;
    return true;
}

// When Take fails, its stage is still there and is freed here.
void ModelIcons::_finish(int code) {
    delete _stage;
    _stage = nullptr;
    _end(code);
}
