#pragma once
// The pictures of a removal's drawings, each 31 x 35 like a tile's face: the pieces of the
// lightning along the link, one per direction the link takes through a cell, and the frames of
// the puff over a removed tile. All of them are busy (many colours, no plain stretch), so that
// a board reader never takes them for the empty panel.

#include "board_grid.h"

#include <cstdint>
#include <vector>

namespace practice {

// Which sides of its cell the link leaves by.
enum class LinkPiece { Across, Down, LeftUp, LeftDown, RightUp, RightDown };

// The piece of a path cell, from the cells before and after it along the link.
LinkPiece linkPieceOf(CellPos before, CellPos cell, CellPos after);

constexpr int kLightningPictures = 3;  // a piece's pictures, in turn, one per step
constexpr int kPuffPictures = 10;

// The same piece and step always give the same pixels; the next step another picture.
std::vector<std::uint32_t> lightningPixels(LinkPiece piece, int step);

// Frame 0 to kPuffPictures - 1, each its own picture.
std::vector<std::uint32_t> puffPixels(int frame);

}  // namespace practice
