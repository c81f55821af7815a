#pragma once
// The passes after the scene: glow (bright parts above the threshold plus the bloom share, blurred
// at four sizes and blended by the environment's mode) and tone mapping (exposure, linear or ACES
// with a white point, sRGB encoding, contrast and saturation) into the output picture. Main
// thread, context current.
struct Environment;
class PassTimer;
class RenderTargets;

class PostProcess {
public:
    // `timer` (may be null) times the glow and tone-mapping passes.
    static void run(RenderTargets& targets, const Environment& environment, PassTimer* timer = nullptr);
};
