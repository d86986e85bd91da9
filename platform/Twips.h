#pragma once
// The one place where twips (1/1440 inch), the unit in which window geometry is stored and
// exchanged, meet pixels. A pixel is 1440 / dpi twips: 15 at 96 DPI.

namespace platform {

constexpr int kTwipsPerInch = 1440;

// The logical DPI of the primary screen; 96 when there is none (no GUI application).
double screenDpi();

// Twips to whole pixels, rounded to the nearest.
int twipsToPixels(double twips, double dpi = screenDpi());
// Pixels to whole twips, rounded to the nearest. Pixels -> twips -> pixels gives the same
// pixels at any DPI up to 1440; at 96 DPI twips that are multiples of 15 round-trip too.
int pixelsToTwips(double pixels, double dpi = screenDpi());

} // namespace platform
