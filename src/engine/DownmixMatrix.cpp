/*
 * Builds the mixing weights row by row: first how much of each input goes to left and to right,
 * then either both rows as they are or their sum for mono, and finally a scaling of each row to a
 * sum of 1. For 5.1 the left row sums to about 3.12, so front left ends near 0.32 and the centre
 * near 0.23.
 */
#include "engine/DownmixMatrix.h"

#include <cmath>
#include <numeric>

namespace quorvane {
namespace {

// The level at which a channel of neither side enters both, as centre and surround channels
// do in a stereo downmix.
constexpr double kSpreadLevel = M_SQRT1_2;

void ScaleToUnitSum(std::vector<double>::iterator row, int length) {
  const double sum = std::accumulate(row, row + length, 0.0);
  if (sum <= 0) return;
  for (int i = 0; i < length; ++i) row[i] /= sum;
}

}  // namespace

std::vector<double> DownmixMatrix(const AVChannelLayout& input, int outputChannels) {
  const int channels = input.nb_channels;
  if (channels < 1 || outputChannels < 1 || outputChannels > 2) return {};
  int left = av_channel_layout_index_from_channel(&input, AV_CHAN_FRONT_LEFT);
  int right = av_channel_layout_index_from_channel(&input, AV_CHAN_FRONT_RIGHT);
  if (left < 0 || right < 0) {
    left = 0;
    right = channels > 1 ? 1 : 0;
  }
  const int lfe = av_channel_layout_index_from_channel(&input, AV_CHAN_LOW_FREQUENCY);
  std::vector<double> toLeft(channels, kSpreadLevel);
  std::vector<double> toRight(channels, kSpreadLevel);
  if (lfe >= 0) toLeft[lfe] = toRight[lfe] = 0;
  toLeft[right] = 0;
  toRight[left] = 0;
  // Must follow the zeros above: with one input channel, left and right are both 0, and the
  // reverse order would silence it.
  toLeft[left] = 1;
  toRight[right] = 1;

  std::vector<double> matrix;
  if (outputChannels == 2) {
    matrix = toLeft;
    matrix.insert(matrix.end(), toRight.begin(), toRight.end());
  } else {
    matrix.resize(channels);
    for (int i = 0; i < channels; ++i) matrix[i] = toLeft[i] + toRight[i];
  }
  for (int row = 0; row < outputChannels; ++row) ScaleToUnitSum(matrix.begin() + row * channels, channels);
  return matrix;
}

}  // namespace quorvane
