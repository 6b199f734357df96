/*
 * Turns two channels of float samples into a complete Ogg Vorbis stream in memory. Samples enter
 * the encoder in blocks of up to 1024, come out as packets, and are gathered into pages that
 * Append copies to the result. The three header packets have to go in first, and a write of zero
 * samples closes the stream.
 */
#include "OggVorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstdlib>

namespace varnel::artgen {
namespace {

constexpr int kSerial = 0x56524E4C;  // fixed: regeneration must be byte-identical
constexpr int kBlock = 1024;

// The page points into memory that belongs to the stream, so its bytes are copied before the next
// page is asked for.
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> OggVorbisWriter::Encode(const std::vector<float>& left, const std::vector<float>& right,
                                             int rate, float quality,
                                             const std::vector<std::string>& comments) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, rate, quality) != 0) {
    std::fprintf(stderr, "artgen: vorbis encoder refused its settings\n");
    std::abort();
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  for (const std::string& c : comments) vorbis_comment_add(&vc, c.c_str());

  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, kSerial);

  std::vector<uint8_t> out;
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&vd, &vc, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &headerComment);
  ogg_stream_packetin(&os, &headerCode);
  ogg_page page;
  // The audio must start on a page of its own.
  while (ogg_stream_flush(&os, &page)) Append(out, page);

  ogg_packet packet;
  // One write can complete no block or several, so each stage loops until it has nothing left.
  auto drain = [&] {
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page)) Append(out, page);
      }
    }
  };
  const size_t total = left.size();
  // The length of left sets the count, so right must be at least as long. 2500 samples go in as
  // 1024, 1024 and 452.
  for (size_t pos = 0; pos < total; pos += kBlock) {
    int n = static_cast<int>(std::min<size_t>(kBlock, total - pos));
    float** buffer = vorbis_analysis_buffer(&vd, n);
    for (int i = 0; i < n; ++i) {
      buffer[0][i] = left[pos + i];
      buffer[1][i] = right[pos + i];
    }
    vorbis_analysis_wrote(&vd, n);
    drain();
  }
  // Zero samples means end of input: the encoder releases its tail, and the flush writes the last,
  // partly filled page.
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &page)) Append(out, page);

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  // The info goes last because the encoder state refers to it.
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace varnel::artgen
