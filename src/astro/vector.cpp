/*
 * Implements the vector and matrix helpers declared in the header: dot and cross products, length,
 * conversion between rectangular and spherical coordinates, single-axis rotations applied straight
 * to a vector, and row-major 3×3 matrices with sum, product, transpose and the matching
 * axis-rotation matrices. Nothing here holds state; each function builds its result from its
 * arguments alone. CosineAndSine supplies the cosine and sine pair used by the spherical
 * conversion and by every rotation.
 */
#include "astro/vector.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"
#include "astro/cosine_sine.h"

namespace vantor::astro {

double Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Length(const Vector3& a) {
    return std::sqrt(Dot(a, a));
}

Vector3 RectangularFromSpherical(const SphericalTriple& s) {
    const CosineSine b = CosineAndSine(s.latitude);
    const CosineSine l = CosineAndSine(s.longitude);
    // With latitude b and longitude l the point is r·(cos b cos l, cos b sin l, sin b); for
    // example r = 2, b = 0, l = π/2 gives (about 0, 2, 0).
    return {s.r * b.cosine * l.cosine, s.r * b.cosine * l.sine, s.r * b.sine};
}

Vector3 UnitVector(double latitude, double longitude) {
    return RectangularFromSpherical({1.0, latitude, longitude});
}

SphericalTriple SphericalFromRectangular(const Vector3& v) {
    const double r = Length(v);
    // The negated test also catches a NaN length, so both the zero vector and a vector with a NaN
    // component give the all-zero triple.
    if (!(r > 0.0)) return {};
    // Rounding can carry |z/r| a hair beyond 1 at the poles.
    const double latitude = std::asin(std::clamp(v.z / r, -1.0, 1.0));
    double longitude = std::atan2(v.y, v.x);
    // atan2 answers in (−π, π], so negative values are moved up by 2π. A tiny negative such as
    // −1e−17 plus 2π rounds to exactly 2π, and the next line folds that back to 0 to keep the
    // range half-open.
    if (longitude < 0.0) longitude += kTwoPi;
    if (longitude >= kTwoPi) longitude = 0.0;
    return {r, latitude, longitude};
}

SphericalTriple OppositeDirection(const SphericalTriple& s) {
    // One subtraction and one wrap: l = π/2 becomes −π/2 and then 3π/2. An input longitude already
    // in [0, 2π) therefore stays in that range.
    double longitude = s.longitude - kPi;
    if (longitude < 0.0) longitude += kTwoPi;
    return {s.r, -s.latitude, longitude};
}

Vector3 RotateAboutX(const Vector3& v, double angle) {
    const auto [c, s] = CosineAndSine(angle);
    return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}

Vector3 RotateAboutY(const Vector3& v, double angle) {
    const auto [c, s] = CosineAndSine(angle);
    return {v.x * c - v.z * s, v.y, v.x * s + v.z * c};
}

Vector3 RotateAboutZ(const Vector3& v, double angle) {
    const auto [c, s] = CosineAndSine(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

RotationMatrix MatrixFromRows(double m00, double m01, double m02, double m10, double m11,
                              double m12, double m20, double m21, double m22) {
    return {{m00, m01, m02, m10, m11, m12, m20, m21, m22}};
}

RotationMatrix ScaledIdentity(double s) {
    return {{s, 0, 0, 0, s, 0, 0, 0, s}};
}

RotationMatrix Transpose(const RotationMatrix& a) {
    // The identity default is overwritten entry by entry.
    RotationMatrix t;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) t(i, j) = a(j, i);
    }
    return t;
}

RotationMatrix operator+(const RotationMatrix& a, const RotationMatrix& b) {
    RotationMatrix sum;
    for (size_t i = 0; i < 9; ++i) sum.m[i] = a.m[i] + b.m[i];
    return sum;
}

RotationMatrix operator*(const RotationMatrix& a, const RotationMatrix& b) {
    RotationMatrix p;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            p(i, j) = a(i, 0) * b(0, j) + a(i, 1) * b(1, j) + a(i, 2) * b(2, j);
    }
    return p;
}

Vector3 operator*(const RotationMatrix& a, const Vector3& v) {
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Vector3 TransposedTimes(const RotationMatrix& a, const Vector3& v) {
    // Each output component reads a column of a as if it were a row, which gives Transpose(a)·v
    // without building the transposed matrix.
    return {a(0, 0) * v.x + a(1, 0) * v.y + a(2, 0) * v.z,
            a(0, 1) * v.x + a(1, 1) * v.y + a(2, 1) * v.z,
            a(0, 2) * v.x + a(1, 2) * v.y + a(2, 2) * v.z};
}

RotationMatrix RotationAboutX(double angle) {
    const auto [c, s] = CosineAndSine(angle);
    // The rows match RotateAboutX term for term: y' = c·y − s·z and z' = s·y + c·z.
    return MatrixFromRows(1, 0, 0, 0, c, -s, 0, s, c);
}

RotationMatrix RotationAboutY(double angle) {
    const auto [c, s] = CosineAndSine(angle);
    return MatrixFromRows(c, 0, -s, 0, 1, 0, s, 0, c);
}

RotationMatrix RotationAboutZ(double angle) {
    const auto [c, s] = CosineAndSine(angle);
    return MatrixFromRows(c, -s, 0, s, c, 0, 0, 0, 1);
}

}  // namespace vantor::astro
