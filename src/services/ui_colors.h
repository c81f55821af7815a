#pragma once
// The colour roles and translucent tones of the interface. `UI` inherits them, so every screen
// writes `UI::DANGER`; code below `UI` (the client state's notices) includes this header alone.
#include <QColor>
#include <QHash>
#include <QString>

struct UiColors {
    static inline const QColor BG{0x0a, 0x0f, 0x1a};
    static inline const QColor BG_PANEL{0x10, 0x1b, 0x2e};
    static inline const QColor BG_PANEL_HIGH{0x1e, 0x2a, 0x3d};
    static inline const QColor BORDER{0x2a, 0x35, 0x56};
    static inline const QColor TEXT{0xe6, 0xf2, 0xff};
    static inline const QColor TEXT_DIM{0x8a, 0x95, 0xb8};
    static inline const QColor ACCENT{0x00, 0xe1, 0xff};
    static inline const QColor ACCENT_WARM{0xff, 0xb3, 0x47};
    static inline const QColor METAL{0xb8, 0xc4, 0xd8};
    static inline const QColor CRYSTAL{0x6f, 0xd8, 0xff};
    static inline const QColor DEUTERIUM{0x7f, 0xe8, 0xa0};
    static inline const QColor ENERGY{0xff, 0xd7, 0x5e};
    static inline const QColor OK{0x5e, 0xe8, 0x9a};
    static inline const QColor WARN{0xff, 0xb3, 0x47};
    static inline const QColor DANGER{0xff, 0x6b, 0x7a};

    static inline const QColor GLASS = QColor::fromRgbF(0.027f, 0.047f, 0.09f, 0.9f);
    static inline const QColor GLASS_SOFT = QColor::fromRgbF(0.027f, 0.047f, 0.09f, 0.74f);
    static inline const QColor CARD = QColor::fromRgbF(0.105f, 0.16f, 0.255f, 0.58f);
    static inline const QColor CARD_HIGH = QColor::fromRgbF(0.15f, 0.215f, 0.32f, 0.7f);
    static inline const QColor HAIRLINE = QColor::fromRgbF(0.5f, 0.76f, 1.0f, 0.2f);
    static inline const QColor HAIRLINE_DIM = QColor::fromRgbF(0.5f, 0.76f, 1.0f, 0.11f);

    // A colour per building key for drawings of a base; unlisted keys take ACCENT.
    static inline const QHash<QString, QColor> BUILDING_COLORS{
        {"metal_mine", QColor(0x9a, 0xa8, 0xbd)},      {"crystal_mine", QColor(0x57, 0xc8, 0xf0)},
        {"deuterium_synth", QColor(0x5f, 0xd6, 0x8a)}, {"solar_plant", QColor(0xff, 0xd7, 0x5e)},
        {"metal_storage", QColor(0x77, 0x80, 0x8f)},   {"crystal_storage", QColor(0x3f, 0x95, 0xb8)},
        {"deuterium_tank", QColor(0x46, 0xa0, 0x6a)},  {"robotics_factory", QColor(0xd9, 0x77, 0x3f)},
        {"shipyard", QColor(0xc8, 0x5c, 0xe0)},        {"research_lab", QColor(0x6f, 0x7c, 0xe0)},
        {"nanite_factory", QColor(0xff, 0x6b, 0x7a)},
    };
};
