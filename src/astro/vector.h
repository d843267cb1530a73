// Three-vectors, spherical triples and 3×3 rotation matrices: the geometric
// toolkit of every position pipeline. Matrices are row-major and applied to
// column vectors (v' = M·v). Angles are radians.
#pragma once

#include <array>
#include <cstddef>

namespace vantor::astro {

struct Vector3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    Vector3& operator+=(const Vector3& b) {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& b) {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }
    Vector3& operator*=(double s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    bool operator==(const Vector3&) const = default;
};

inline Vector3 operator+(Vector3 a, const Vector3& b) {
    return a += b;
}
inline Vector3 operator-(Vector3 a, const Vector3& b) {
    return a -= b;
}
inline Vector3 operator-(const Vector3& a) {
    return {-a.x, -a.y, -a.z};
}
inline Vector3 operator*(Vector3 a, double s) {
    return a *= s;
}
inline Vector3 operator*(double s, Vector3 a) {
    return a *= s;
}
inline Vector3 operator/(const Vector3& a, double s) {
    return {a.x / s, a.y / s, a.z / s};
}

double Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);  // a × b
double Length(const Vector3& a);

// Distance, a latitude-like angle (declination, ecliptic or galactic
// latitude, altitude) and a longitude-like angle (right ascension, ecliptic
// or galactic longitude, hour angle, azimuth).
struct SphericalTriple {
    double r = 0.0;
    double latitude = 0.0;
    double longitude = 0.0;

    bool operator==(const SphericalTriple&) const = default;
};

Vector3 RectangularFromSpherical(const SphericalTriple& s);
// The unit vector of a direction.
Vector3 UnitVector(double latitude, double longitude);
// Longitude in [0, 2π). The zero vector has no direction and gives (0, 0, 0).
SphericalTriple SphericalFromRectangular(const Vector3& v);
// The antipodal direction: (r, −b, l − π), the longitude kept in [0, 2π).
SphericalTriple OppositeDirection(const SphericalTriple& s);

// Vector rotations by an angle a about a coordinate axis:
// about x: y' = y cos a − z sin a, z' = y sin a + z cos a;
// about y: x' = x cos a − z sin a, z' = x sin a + z cos a;
// about z: x' = x cos a − y sin a, y' = x sin a + y cos a.
Vector3 RotateAboutX(const Vector3& v, double angle);
Vector3 RotateAboutY(const Vector3& v, double angle);
Vector3 RotateAboutZ(const Vector3& v, double angle);

struct RotationMatrix {
    // m00 m01 m02 m10 m11 m12 m20 m21 m22
    std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};

    double& operator()(int row, int column) { return m[std::size_t(row * 3 + column)]; }
    double operator()(int row, int column) const { return m[std::size_t(row * 3 + column)]; }
    bool operator==(const RotationMatrix&) const = default;
};

RotationMatrix MatrixFromRows(double m00, double m01, double m02, double m10, double m11,
                              double m12, double m20, double m21, double m22);
RotationMatrix ScaledIdentity(double s);
RotationMatrix Transpose(const RotationMatrix& a);
RotationMatrix operator+(const RotationMatrix& a, const RotationMatrix& b);
RotationMatrix operator*(const RotationMatrix& a, const RotationMatrix& b);  // A·B
Vector3 operator*(const RotationMatrix& a, const Vector3& v);                // M·v
// Mᵀ·v, the inverse rotation, without forming the transpose.
Vector3 TransposedTimes(const RotationMatrix& a, const Vector3& v);

// The matrices of RotateAboutX/Y/Z: RotationAboutX(a) * v == RotateAboutX(v, a).
RotationMatrix RotationAboutX(double angle);
RotationMatrix RotationAboutY(double angle);
RotationMatrix RotationAboutZ(double angle);

}  // namespace vantor::astro
