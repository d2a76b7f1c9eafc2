/*
 * Builds a palette and an index per pixel from RGBA data. Pixels are first counted into distinct
 * colours, and the costly steps work on those counts instead of on the pixels. Up to 255 colours
 * besides transparent become the palette as they are; more are split into boxes, averaged and
 * refined. The palette is then sorted and each distinct colour matched to its nearest entry.
 * Sorting with full tie-breaks removes the hash map's arbitrary order, which the repeatable result
 * depends on.
 */
#include "quantize.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <unordered_map>

namespace artgen {

namespace {

struct Entry {
  std::uint32_t key;  // r | g << 8 | b << 16 | a << 24 (straight alpha), 0 for fully transparent
  std::uint32_t count;
  std::array<float, 4> v;  // premultiplied r, g, b and alpha, 0..255
};

std::uint32_t Key(const std::uint8_t* p) {
  // Invisible pixels share one key whatever colour they carry. Other keys have a non-zero top
  // byte, so 0 cannot clash with a visible colour.
  if (p[3] == 0) return 0;
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// Colour scaled by the square root of its alpha: faint pixels weigh less than solid ones (their
// colour shows less) but not so little that a faint white edge may turn into a faint black one.
std::array<float, 4> Premul(std::uint32_t k) {
  float a = float(k >> 24);
  // For white at alpha 64 the weight is about 0.5, giving channels near 128, where plain
  // premultiplication would give 64.
  float w = std::sqrt(a / 255.f);
  return {float(k & 255) * w, float((k >> 8) & 255) * w, float((k >> 16) & 255) * w, a};
}

std::uint32_t Unpremul(const std::array<double, 4>& v) {
  double a = std::clamp(v[3], 0.0, 255.0);
  // Such an alpha would round to 0, and the division by w below would be by almost nothing. From
  // 0.5 upwards it rounds to at least 1, so the result is never mistaken for the transparent key.
  if (a < 0.5) return 0;
  double w = std::sqrt(a / 255.0);
  auto ch = [&](double c) { return std::uint32_t(std::clamp(std::lround(c / w), 0L, 255L)); };
  return ch(v[0]) | ch(v[1]) << 8 | ch(v[2]) << 16 | std::uint32_t(std::lround(a)) << 24;
}

struct BoxStats {
  // Half-open: hi is one past the last entry.
  std::size_t lo, hi;  // entry range
  double sse = 0;
  int axis = 0;
};

BoxStats Measure(const std::vector<Entry>& e, std::size_t lo, std::size_t hi) {
  BoxStats b{lo, hi};
  double n = 0, s[4] = {}, q[4] = {};
  for (std::size_t i = lo; i < hi; ++i) {
    double w = e[i].count;
    n += w;
    for (int c = 0; c < 4; ++c) s[c] += w * e[i].v[c], q[c] += w * e[i].v[c] * e[i].v[c];
  }
  double best = -1;
  for (int c = 0; c < 4; ++c) {
    // The count-weighted sum of squared distances from the mean, without a second pass. Values 0
    // and 10, seen once each, give 100 - 10 * 10 / 2 = 50. The channel with the largest sum
    // becomes the axis to split on.
    double var = n > 0 ? q[c] - s[c] * s[c] / n : 0;
    b.sse += var;
    if (var > best) best = var, b.axis = c;
  }
  // A single colour cannot be split, and rounding might leave it a tiny positive error. Zero keeps
  // the splitting loop from picking it.
  if (hi - lo < 2) b.sse = 0;
  return b;
}

}  // namespace

IndexedImage Quantize(const std::uint8_t* rgba, std::size_t count) {
  // Histogram of colours (runs of equal pixels are common, so remember the last one).
  std::unordered_map<std::uint32_t, std::uint32_t> hist;
  hist.reserve(1 << 16);
  std::uint32_t last = 0xffffffffu;
  std::uint32_t* lastCount = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t k = Key(rgba + i * 4);
    // The null test is needed for the first pixel, because the starting value of last is also the
    // key of solid white. The pointer may be kept because unordered_map does not move its elements
    // when it grows.
    if (k != last || !lastCount) {
      lastCount = &hist[k];
      last = k;
    }
    ++*lastCount;
  }
  std::vector<Entry> entries;
  entries.reserve(hist.size());
  for (auto& [k, n] : hist) entries.push_back({k, n, Premul(k)});
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });

  // Palette colours (keys); fully transparent is always entry 0 of the colour list.
  std::vector<std::uint32_t> colours;
  std::vector<Entry> opaque;  // everything but the transparent entry
  for (auto& e : entries)
    if (e.key != 0) opaque.push_back(e);
  colours.push_back(0);
  // One of the 256 entries is taken by transparent, which leaves 255.
  if (opaque.size() <= 255) {
    for (auto& e : opaque) colours.push_back(e.key);
  } else {
    std::vector<BoxStats> boxes{Measure(opaque, 0, opaque.size())};
    while (boxes.size() < 255) {
      auto it = std::max_element(boxes.begin(), boxes.end(),
                                 [](const BoxStats& a, const BoxStats& b) { return a.sse < b.sse; });
      if (it->sse <= 0) break;
      // A copy, because *it is overwritten by the lower half before the upper half is measured.
      BoxStats box = *it;
      int ax = box.axis;
      // Reorders just this box's range, so the ranges of the other boxes stay valid. Equal values
      // fall back to the key to keep the order fixed.
      std::sort(opaque.begin() + box.lo, opaque.begin() + box.hi, [ax](const Entry& a, const Entry& b) {
        return a.v[ax] != b.v[ax] ? a.v[ax] < b.v[ax] : a.key < b.key;
      });
      double total = 0, run = 0;
      for (std::size_t i = box.lo; i < box.hi; ++i) total += opaque[i].count;
      std::size_t cut = box.lo + 1;
      // Cuts where half the pixels have been passed. Stopping before the last entry leaves both
      // halves non-empty: counts 1, 1, 8 never reach half of 10 in time, so the 8 ends up alone.
      for (std::size_t i = box.lo; i < box.hi - 1; ++i) {
        run += opaque[i].count;
        cut = i + 1;
        if (run >= total / 2) break;
      }
      *it = Measure(opaque, box.lo, cut);
      boxes.push_back(Measure(opaque, cut, box.hi));
    }
    std::sort(boxes.begin(), boxes.end(), [](const BoxStats& a, const BoxStats& b) { return a.lo < b.lo; });
    // Box means, then a few k-means rounds over the distinct colours.
    std::vector<std::array<double, 4>> centres;
    for (auto& b : boxes) {
      std::array<double, 4> s{};
      double n = 0;
      for (std::size_t i = b.lo; i < b.hi; ++i) {
        for (int c = 0; c < 4; ++c) s[c] += double(opaque[i].count) * opaque[i].v[c];
        n += opaque[i].count;
      }
      // No box is empty and counts are at least 1, so n is above zero.
      for (auto& c : s) c /= n;
      centres.push_back(s);
    }
    std::vector<int> owner(opaque.size());
    for (int round = 0; round < 3; ++round) {
      for (std::size_t i = 0; i < opaque.size(); ++i) {
        float best = 1e30f;
        int bi = 0;
        for (std::size_t c = 0; c < centres.size(); ++c) {
          float d = 0;
          for (int ch = 0; ch < 4; ++ch) {
            float t = opaque[i].v[ch] - float(centres[c][ch]);
            d += t * t;
          }
          if (d < best) best = d, bi = int(c);
        }
        owner[i] = bi;
      }
      // A centre that attracted no colours keeps its old place in the update below, which also
      // avoids dividing by zero.
      std::vector<std::array<double, 4>> sum(centres.size(), {0, 0, 0, 0});
      std::vector<double> n(centres.size(), 0);
      for (std::size_t i = 0; i < opaque.size(); ++i) {
        for (int c = 0; c < 4; ++c) sum[owner[i]][c] += double(opaque[i].count) * opaque[i].v[c];
        n[owner[i]] += opaque[i].count;
      }
      for (std::size_t c = 0; c < centres.size(); ++c)
        if (n[c] > 0)
          for (int ch = 0; ch < 4; ++ch) centres[c][ch] = sum[c][ch] / n[c];
    }
    for (auto& c : centres) colours.push_back(Unpremul(c));
  }

  // Order: translucent entries first (for a short tRNS chunk), then by colour; no duplicates.
  std::sort(colours.begin(), colours.end(), [](std::uint32_t a, std::uint32_t b) {
    // Transparent has alpha 0 and the smallest key, so it always comes first. Different centres
    // can round to the same colour, and sorting puts those side by side for std::unique.
    std::uint32_t aa = a >> 24, ba = b >> 24;
    bool at = aa < 255, bt = ba < 255;
    if (at != bt) return at;
    return a < b;
  });
  colours.erase(std::unique(colours.begin(), colours.end()), colours.end());

  IndexedImage out;
  for (std::uint32_t c : colours) {
    out.palette.push_back(std::uint8_t(c & 255));
    out.palette.push_back(std::uint8_t((c >> 8) & 255));
    out.palette.push_back(std::uint8_t((c >> 16) & 255));
    out.palette.push_back(std::uint8_t(c >> 24));
    if ((c >> 24) < 255) ++out.translucent;
  }
  std::vector<std::array<float, 4>> pv;
  // Computed again from the rounded bytes, so distances are measured to the colours actually
  // stored, not to the exact centres.
  for (std::uint32_t c : colours) pv.push_back(Premul(c));
  // Nearest palette entry for every distinct colour, then for every pixel.
  std::vector<std::uint8_t> index(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].key == 0) {
      // Looked up exactly, so transparent pixels get the fully transparent entry and not a faint
      // colour that happens to be near.
      index[i] = std::uint8_t(std::find(colours.begin(), colours.end(), 0u) - colours.begin());
      continue;
    }
    float best = 1e30f;
    int bi = 0;
    for (std::size_t c = 0; c < pv.size(); ++c) {
      float d = 0;
      for (int ch = 0; ch < 4; ++ch) {
        float t = entries[i].v[ch] - pv[c][ch];
        d += t * t;
      }
      if (d < best) best = d, bi = int(c);
    }
    index[i] = std::uint8_t(bi);
  }
  std::unordered_map<std::uint32_t, std::uint8_t> lookup;
  lookup.reserve(entries.size() * 2);
  for (std::size_t i = 0; i < entries.size(); ++i) lookup[entries[i].key] = index[i];
  out.pixels.resize(count);
  last = 0xffffffffu;
  std::uint8_t lastIndex = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t k = Key(rgba + i * 4);
    if (k != last) {
      lastIndex = lookup[k];
      last = k;
    }
    out.pixels[i] = lastIndex;
  }
  return out;
}

}  // namespace artgen
