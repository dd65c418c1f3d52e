// Replaced by the entry points.
