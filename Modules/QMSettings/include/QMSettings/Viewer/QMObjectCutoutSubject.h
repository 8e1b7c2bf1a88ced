#pragma once
// Which subject the object cutout keeps: every foreground subject (all), or the subject under one
// picked point, in picture coordinates normalised to 0...1 with the origin at the top left. Two
// points are equal when both coordinates are equal. (The analysis subsystem owns this value; only
// the value sits here until that subsystem exists.) A plain value: copy it freely; any thread.

#include <cstddef>
#include <functional>

class QMObjectCutoutSubject {
public:
    enum class Kind { point, all };

    static constexpr QMObjectCutoutSubject all() { return QMObjectCutoutSubject(Kind::all, 0.0F, 0.0F); }
    static constexpr QMObjectCutoutSubject point(float x, float y) {
        return QMObjectCutoutSubject(Kind::point, x, y);
    }

    constexpr Kind kind() const { return kind_; }
    // The picked point's coordinates; 0 for all.
    constexpr float x() const { return x_; }
    constexpr float y() const { return y_; }

    friend constexpr bool operator==(const QMObjectCutoutSubject&, const QMObjectCutoutSubject&) = default;

private:
    constexpr QMObjectCutoutSubject(Kind kind, float x, float y) : kind_(kind), x_(x), y_(y) {}

    Kind kind_;
    // Always 0 for all, so equality compares coordinates only where they exist.
    float x_;
    float y_;
};

template <> struct std::hash<QMObjectCutoutSubject> {
    std::size_t operator()(const QMObjectCutoutSubject& subject) const noexcept {
        std::size_t seed = subject.kind() == QMObjectCutoutSubject::Kind::all ? 1 : 2;
        seed ^= std::hash<float>{}(subject.x()) + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2);
        seed ^= std::hash<float>{}(subject.y()) + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};
