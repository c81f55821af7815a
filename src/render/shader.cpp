/*
 * Turns material-language text into GLSL and keeps what the renderer must know about it: uniforms
 * with their defaults, render modes, varyings and which outputs are written. Loading finds a
 * shader in a process-wide cache or builds it from text, and building parses it once, right after
 * it gets its id. Parsing rewrites a comment-free copy step by step and measures the function
 * spans last, because they index the finished text. Each stage's GLSL is then cut from that one
 * copy on request, without parsing again. Newlines are kept while blanking, so compile errors
 * still point near the written line.
 */
#include "shader.h"

#include "console.h"
#include "resources.h"

#include <QRegularExpression>
#include <algorithm>

namespace {
QHash<QString, ShaderPtr>& cache() {
    static QHash<QString, ShaderPtr> table;
    return table;
}

// Ids start at 1, so the default 0 of a shader never equals an assigned one. The plain counter
// relies on the main-thread rule.
quint64 next_id() {
    static quint64 counter = 0;
    return ++counter;
}

// Comments become blanks (newlines kept), so offsets and line numbers stay as written.
QString blank_comments(const QString& code) {
    QString out = code;
    const int n = int(out.size());
    for (int i = 0; i < n; ++i) {
        if (out[i] == '/' && i + 1 < n && out[i + 1] == '/') {
            while (i < n && out[i] != '\n')
                out[i++] = ' ';
        } else if (out[i] == '/' && i + 1 < n && out[i + 1] == '*') {
            out[i] = ' ', out[i + 1] = ' ';
            i += 2;
            while (i < n && !(out[i] == '*' && i + 1 < n && out[i + 1] == '/')) {
                if (out[i] != '\n') out[i] = ' ';
                ++i;
            }
            // An unterminated comment ends the loop with i == n, so everything up to the end is
            // blanked and these checks keep the writes in range.
            if (i < n) out[i] = ' ';
            if (i + 1 < n) out[i + 1] = ' ';
            ++i;
        }
    }
    return out;
}

// The result has exactly the length of its input, so swapping it in moves no offset behind it.
QString blanks_for(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c != '\n') c = ' ';
    return out;
}

// Reads a literal default. Other types, expressions and malformed numbers give an empty
// ShaderValue.
ShaderValue parse_value(const QString& type, const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    if (type == "float") {
        const float v = t.toFloat(&ok);
        return ok ? ShaderValue(v) : ShaderValue();
    }
    if (type == "int") {
        const int v = t.toInt(&ok);
        return ok ? ShaderValue(v) : ShaderValue();
    }
    if (type == "bool")
        return t == "true" ? ShaderValue(true) : t == "false" ? ShaderValue(false) : ShaderValue();
    static const QRegularExpression ctor(R"(^vec([234])\s*\((.*)\)$)");
    const auto m = ctor.match(t);
    if (!m.hasMatch() || "vec" + m.captured(1) != type) return {};
    const int n = m.captured(1).toInt();
    const QStringList parts = m.captured(2).split(',');
    float v[4] = {0, 0, 0, 0};
    for (int i = 0; i < n; ++i) {
        // A single argument fills every component: "vec3(0.5)" gives (0.5, 0.5, 0.5). With too
        // few, as in "vec3(1, 2)", the third part is a null string, fails to convert and rejects
        // the whole value.
        const QString part = parts.size() == 1 ? parts[0] : i < parts.size() ? parts[i] : QString();
        v[i] = part.trimmed().toFloat(&ok);
        if (!ok) return {};
    }
    // Catches too many arguments, which the loop does not notice: "vec2(1, 2, 3)" reads two
    // numbers but has three parts.
    if (parts.size() != 1 && parts.size() != n) return {};
    if (n == 2) return QVector2D(v[0], v[1]);
    if (n == 3) return QVector3D(v[0], v[1], v[2]);
    return QVector4D(v[0], v[1], v[2], v[3]);
}

// The span from `void name()` to its closing brace, or (-1, -1).
QPair<int, int> function_span(const QString& code, const QString& name) {
    const QRegularExpression head("\\bvoid\\s+" + name + "\\s*\\(\\s*\\)\\s*\\{");
    const auto m = head.match(code);
    if (!m.hasMatch()) return {-1, -1};
    int depth = 0;
    // Starts on the opening brace itself, the last character of the match, so depth becomes 1 at
    // once and returns to 0 at the matching brace. Comments must already be blanked, or braces
    // inside them would be counted.
    for (int i = int(m.capturedEnd()) - 1; i < code.size(); ++i) {
        if (code[i] == '{')
            ++depth;
        else if (code[i] == '}' && --depth == 0)
            return {int(m.capturedStart()), i + 1};
    }
    return {-1, -1};
}
} // namespace

ShaderPtr Shader::load(const QString& path) {
    const QString key = Resources::normalize(path);
    if (auto found = cache().value(key)) return found;
    QString file = key.endsWith(".glsl") ? key : key + ".glsl";
    // A miss is not cached, so a later call looks for the file again.
    if (!Resources::exists(file)) return nullptr;
    auto shader = from_source(QString::fromUtf8(Resources::bytes(file)), key);
    cache().insert(key, shader);
    return shader;
}

// Every call gives a new id, even for identical text, so a patched shader is never confused with
// its source in the program cache.
ShaderPtr Shader::from_source(const QString& code, const QString& name) {
    ShaderPtr s(new Shader());
    s->_code = code;
    s->_name = name;
    s->_id = next_id();
    s->parse();
    return s;
}

// Searches the text as written, not the rewritten GLSL, so a marker may sit inside a comment.
QString Shader::replaced(const QString& marker, const QString& text) const {
    QStringList lines = _code.split('\n');
    for (QString& line : lines)
        if (line.contains(marker)) line = text;
    return lines.join('\n');
}

// The pointer refers into this shader's own vector, which only parsing fills, so it stays valid as
// long as the shader lives. Null for an unknown name.
const Shader::Uniform* Shader::uniform(const QString& name) const {
    const auto it = _uniform_index.find(name);
    return it == _uniform_index.end() ? nullptr : &_uniforms[size_t(*it)];
}

void Shader::parse() {
    QString g = blank_comments(_code);

    static const QRegularExpression type_re(R"(\bshader_type\s+(\w+)\s*;)");
    if (const auto m = type_re.match(g); m.hasMatch()) {
        if (m.captured(1) == "sky") _kind = Kind::Sky;
        g.replace(m.capturedStart(), m.capturedLength(), blanks_for(m.captured(0)));
    }
    static const QRegularExpression mode_re(R"(\brender_mode\s+([\w\s,]+);)");
    if (const auto m = mode_re.match(g); m.hasMatch()) {
        for (QString flag : m.captured(1).split(',')) {
            flag = flag.trimmed();
            RenderMode& r = _mode;
            if (flag == "unshaded")
                r.unshaded = true;
            else if (flag == "blend_add")
                r.blend_add = true;
            else if (flag == "cull_disabled")
                r.cull_disabled = true;
            else if (flag == "cull_front")
                r.cull_front = true;
            else if (flag == "depth_draw_never")
                r.depth_draw_never = true;
            else if (flag == "depth_draw_always")
                r.depth_draw_always = true;
            else if (flag == "depth_test_disabled")
                r.depth_test_disabled = true;
            else if (flag == "depth_prepass_alpha")
                r.depth_prepass_alpha = true;
            else if (flag == "shadows_disabled")
                r.shadows_disabled = true;
            else if (flag == "fog_disabled")
                r.fog_disabled = true;
            else if (flag == "ambient_light_disabled")
                r.ambient_light_disabled = true;
            else if (flag != "blend_mix" && flag != "cull_back" && !flag.isEmpty())
                console_warning(QString("Shader %1: unknown render mode %2").arg(_name, flag));
        }
        g.replace(m.capturedStart(), m.capturedLength(), blanks_for(m.captured(0)));
    }

    static const QRegularExpression uniform_re(
        R"(\buniform\s+(?:(lowp|mediump|highp)\s+)?(\w+)\s+(\w+)\s*(?:\[\s*(\d+)\s*\])?\s*(?::\s*([^=;]*))?(?:=\s*([^;]*))?;)");
    QString rebuilt;
    int last = 0;
    for (auto it = uniform_re.globalMatch(g); it.hasNext();) {
        const auto m = it.next();
        Uniform u;
        u.type = m.captured(2);
        u.name = m.captured(3);
        // Without brackets the capture is empty and converts to 0, the mark for "not an array".
        u.array_size = m.captured(4).toInt();
        const QString hint = m.captured(5);
        if (hint.contains("hint_normal"))
            u.fallback = Fallback::Normal;
        else if (hint.contains("black"))
            u.fallback = Fallback::Black;
        if (!m.captured(6).isEmpty() && u.array_size == 0)
            u.default_value = parse_value(u.type, m.captured(6));
        // The hint and the default are left out, since neither the hint syntax nor, in GLSL ES, a
        // uniform initialiser is valid GLSL.
        QString decl = "uniform " + (m.captured(1).isEmpty() ? QString() : m.captured(1) + " ") + u.type +
                       " " + u.name + (u.array_size ? QString("[%1]").arg(u.array_size) : QString()) + ";";
        // Keep the line count of what was replaced.
        decl += QString(m.captured(0).count('\n'), '\n');
        // The new text goes into a separate string because match offsets refer to g as it was
        // before the loop. The tail after the last match is added below.
        rebuilt += g.mid(last, m.capturedStart() - last) + decl;
        last = int(m.capturedEnd());
        _uniform_index.insert(u.name, int(_uniforms.size()));
        _uniforms.push_back(u);
    }
    g = rebuilt + g.mid(last);

    static const QRegularExpression varying_re(
        R"(\bvarying\s+((?:(?:flat|smooth|lowp|mediump|highp)\s+)*)(\w+)\s+(\w+\s*(?:\[\s*\d+\s*\])?)\s*;)");
    rebuilt.clear();
    last = 0;
    for (auto it = varying_re.globalMatch(g); it.hasNext();) {
        const auto m = it.next();
        QString qualifiers = m.captured(1).simplified();
        QString interp, precision;
        // GLSL ES 3.00 wants interpolation before in/out and precision after it, so "varying highp
        // flat vec3 n;" is stored as "flat @IO@ highp vec3 n;".
        for (const QString& q : qualifiers.split(' ', Qt::SkipEmptyParts))
            (q == "flat" || q == "smooth" ? interp : precision) += q + " ";
        _varyings << interp + "@IO@ " + precision + m.captured(2) + " " + m.captured(3) + ";";
        // The stage is unknown here, so a numbered placeholder holds the spot. Its closing @ keeps
        // number 1 from matching inside number 10.
        rebuilt += g.mid(last, m.capturedStart() - last) + QString("@VARYING%1@").arg(_varyings.size() - 1);
        last = int(m.capturedEnd());
    }
    g = rebuilt + g.mid(last);

    // From here on g must keep its length and layout, as these spans are later applied to the
    // stored copy.
    for (const QString& fn : {QString("vertex"), QString("fragment"), QString("sky")}) {
        const auto span = function_span(g, fn);
        if (span.first >= 0) _functions.insert(fn, span);
    }
    auto body = [&](const QString& fn) {
        const auto span = _functions.value(fn, {-1, -1});
        return span.first < 0 ? QString() : g.mid(span.first, span.second - span.first);
    };
    const QString frag = body("fragment"), vert = body("vertex");
    // "=[^=]" accepts "ALPHA = x" but not the comparison "ALPHA == x", and the second branch takes
    // compound forms such as "ALPHA *= x". Only the function's own body is searched, so a write
    // inside a helper does not count.
    static const QRegularExpression alpha_re(R"(\bALPHA\s*(=[^=]|[-+*/]=))");
    static const QRegularExpression scissor_re(R"(\bALPHA_SCISSOR_THRESHOLD\b)");
    static const QRegularExpression discard_re(R"(\bdiscard\b)");
    static const QRegularExpression position_re(R"(\bPOSITION\s*(=[^=]|[-+*/]=))");
    _writes_alpha = alpha_re.match(frag).hasMatch();
    _uses_scissor = scissor_re.match(frag).hasMatch();
    _uses_discard = discard_re.match(frag).hasMatch();
    _writes_position = position_re.match(vert).hasMatch();
    _glsl = g;
}

QString Shader::stage_code(const QString& stage) const {
    QString g = _glsl;
    // Blank the functions of the other stages, back to front so spans stay valid.
    std::vector<QPair<int, int>> drop;
    // The fragment stage keeps sky() as well, since a sky shader runs there.
    for (auto it = _functions.begin(); it != _functions.end(); ++it)
        if (it.key() != stage && !(stage == "fragment" && it.key() == "sky")) drop.push_back(it.value());
    std::sort(drop.begin(), drop.end(), [](auto a, auto b) { return a.first > b.first; });
    for (const auto& span : drop)
        g.replace(span.first, span.second - span.first,
                  blanks_for(g.mid(span.first, span.second - span.first)));
    const QString io = stage == "vertex" ? "out" : "in";
    // Placeholders are expanded only after the blanking, because the declarations differ from them
    // in length and would shift the spans.
    for (int i = 0; i < _varyings.size(); ++i) {
        QString decl = _varyings[i];
        decl.replace("@IO@", io);
        g.replace(QString("@VARYING%1@").arg(i), decl);
    }
    return g;
}
