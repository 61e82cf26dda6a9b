// What a frame drew, as text for the behaviour traces: its draw calls (as a digest), the
// pointer targets and the layout's boxes. Moving code between the scene walk and the drawing
// is checked by comparing these, frame by frame, before and after.
#include <cstdio>
#include <sstream>
#include <unordered_map>

#include "platform/sdl/renderer.h"

namespace sdl {

// Textures are compared by name, not address, since addresses differ from run to run. The map must
// be complete before list.Describe asks it for names.
void Renderer::WriteTrace(std::ostream& out, const view::SceneWalk& walk) const {
    std::unordered_map<const SDL_Texture*, std::string> names;
    // One sprite may be cached at several sizes and parts, so the size, the part and the draft
    // state go into the name, as in cat@64x32[0,0,64,32]draft.
    for (const auto& [sprite, sizes] : rasters)
        for (const Raster& r : sizes)
            names[r.texture] = sprite + "@" + std::to_string(r.width) + "x" + std::to_string(r.height) + "[" +
                               std::to_string(r.part.x) + "," + std::to_string(r.part.y) + "," +
                               std::to_string(r.part.w) + "," + std::to_string(r.part.h) + "]" +
                               (r.draft ? "draft" : "");
    for (const auto& [sprite, texture] : bitmaps) names[texture] = sprite + ".png";
    for (const auto& [key, entry] : texts) {
        // Named by its letters: its colour is the copy's, in the command.
        std::string name = "text:" + key.substr(0, key.rfind(kTextColourMark));
        // Separators and line breaks inside the key become bars, which keeps the name on one line.
        for (char& ch : name)
            if (ch == '\x1f' || ch == '\n') ch = '|';
        names[entry.texture] = name;
    }
    names[dot] = "dot";
    std::ostringstream commands;
    list.Describe(commands, [&names](SDL_Texture* t) {
        const auto it = names.find(t);
        // A texture outside the caches named above still gets a stable mark, so the digest does
        // not take in its address.
        return it == names.end() ? std::string("?") : it->second;
    });
    const std::string text = commands.str();
    // Each byte is xored in and then multiplied, modulo 2^64, so the same draws in another order
    // give another digest.
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char ch : text) hash = (hash ^ ch) * 1099511628211ull;
    char line[320];
    std::snprintf(line, sizeof line, "frame %llu draws %zu digest %016llx fade %.4f\n",
                  static_cast<unsigned long long>(frame), list.size(), static_cast<unsigned long long>(hash),
                  walk.FadeLevel());
    out << line;
    for (const view::PointerTargets::Target& h : walk.Targets().All()) {
        // The target's object may have been destroyed since it was recorded; its geometry is
        // written all the same.
        const engine::GameObject* o = h.object.Get();
        const Affine& m = h.fromScreen;
        std::snprintf(line, sizeof line, "hit %s %.3f,%.3f half %.3f,%.3f m %.5f,%.5f,%.5f,%.5f,%.3f,%.3f\n",
                      o ? o->name.c_str() : "(gone)", h.centre.x, h.centre.y, h.halfWidth, h.halfHeight, m.a, m.b,
                      m.c, m.d, m.tx, m.ty);
        out << line;
    }
    // Indexed by the value of p.kind, so the order here must follow that enum.
    static const char* const kKinds[] = {"text", "control", "picture", "dim", "meter"};
    for (const Placed& p : placed) {
        std::snprintf(line, sizeof line, "placed %s %s %.3f,%.3f,%.3f,%.3f a%.3f%s%s\n",
                      kKinds[static_cast<int>(p.kind)], p.object->name.c_str(), p.box.x, p.box.y, p.box.w, p.box.h,
                      p.alpha, p.world ? " world" : "", p.scenery ? " scenery" : "");
        out << line;
    }
}

void Renderer::WriteTextBoxes(std::ostream& out) const {
    char line[128];
    for (const DrawCommand& c : list.Commands()) {
        // Copies of other textures and other kinds of command are left out; what remains is
        // written in draw order.
        if (c.kind != DrawCommand::Kind::Copy || !IsColoured(c.texture)) continue;
        std::snprintf(line, sizeof line, "%.3f %.3f %.3f %.3f %.3f\n", c.dst.x, c.dst.y, c.dst.w, c.dst.h, c.angle);
        out << line;
    }
}

} // namespace sdl
