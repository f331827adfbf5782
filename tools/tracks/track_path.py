"""The closed track path as the game measures it: distances along the straight segments
between waypoints, positions smoothed through the neighbouring waypoints (Catmull-Rom).
The generator places triggers and scenery with it, so they land where the game's own
path puts the road."""

import math


def _catmull_rom(p0, p1, p2, p3, t):
    t2, t3 = t * t, t * t * t
    return tuple(0.5 * ((2 * b) + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (3 * b - a - 3 * c + d) * t3)
                 for a, b, c, d in zip(p0, p1, p2, p3))


class TrackPath:
    LOOK_AHEAD = 0.1

    def __init__(self, waypoints):
        self.points = [tuple(float(v) for v in w) for w in waypoints]
        self.cumulative = [0.0]
        n = len(self.points)
        for i in range(n):
            self.cumulative.append(self.cumulative[-1] + math.dist(self.points[i], self.points[(i + 1) % n]))
        self.length = self.cumulative[-1]

    def position(self, distance):
        n = len(self.points)
        d = math.fmod(distance, self.length)
        if d < 0:
            d += self.length
        i = 0
        while i + 1 < n and self.cumulative[i + 1] <= d:
            i += 1
        seg = self.cumulative[i + 1] - self.cumulative[i]
        t = (d - self.cumulative[i]) / seg if seg > 0 else 0.0
        p = self.points
        return _catmull_rom(p[(i - 1) % n], p[i], p[(i + 1) % n], p[(i + 2) % n], t)

    def direction(self, distance):
        a, b = self.position(distance), self.position(distance + self.LOOK_AHEAD)
        d = [y - x for x, y in zip(a, b)]
        length = math.sqrt(sum(v * v for v in d)) or 1.0
        return tuple(v / length for v in d)

    def right(self, distance):
        """Horizontal unit vector to the right of the direction of travel (y up)."""
        dx, _, dz = self.direction(distance)
        length = math.hypot(dx, dz) or 1.0
        return (dz / length, 0.0, -dx / length)

    def yaw(self, distance):
        """Heading in degrees about y, the way the scene's rotations read (0 looks along +z)."""
        dx, _, dz = self.direction(distance)
        return math.degrees(math.atan2(dx, dz))

    def samples(self, step=2.0):
        count = max(8, int(round(self.length / step)))
        return [self.position(self.length * i / count) for i in range(count)]

    def curvature(self, distance, span=10.0):
        """Turn per metre (radians) over `span` metres centred on `distance`."""
        a, b = self.yaw(distance - span / 2), self.yaw(distance + span / 2)
        turn = (b - a + 180) % 360 - 180
        return math.radians(turn) / span
