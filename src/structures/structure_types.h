#pragma once
// Structure-type definitions.

// Stores in every structure type the highest height flagged over its footprint.
void computeTypeHeights();
