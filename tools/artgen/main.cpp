// varnel-artgen: makes the game's pictures, cues and battle tune.
//   varnel-artgen OUTDIR                 write every asset file below OUTDIR
//   varnel-artgen --posesheet OUT.png    every fighter pose of both players
//   varnel-artgen --preview OUT.png      every picture of every list on one sheet
#include <cstdio>
#include <string>

#include "AssetWriter.h"
#include "PoseSheet.h"
#include "PreviewSheet.h"

int main(int argc, char** argv) {
  using namespace varnel::artgen;
  if (argc == 3 && std::string(argv[1]) == "--posesheet") return PoseSheet::Write(argv[2]) ? 0 : 1;
  if (argc == 3 && std::string(argv[1]) == "--preview") return PreviewSheet::Write(argv[2]) ? 0 : 1;
  if (argc == 2 && argv[1][0] != '-') return AssetWriter::WriteAll(argv[1]) ? 0 : 1;
  std::fprintf(stderr, "usage: varnel-artgen OUTDIR | --posesheet OUT.png | --preview OUT.png\n");
  return 2;
}
