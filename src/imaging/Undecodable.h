#pragma once
// Failures that mean a file holds no picture this program can show: no
// reader takes it (a text file: 20016) or it is malformed (20009, 20007,
// 20010, 321, 481). The album reads them as an unrecognised image and the
// thumbnail sheet as an empty cell, both without a message.

namespace gw::imaging {

bool isUndecodable(int errorNumber);

}  // namespace gw::imaging
