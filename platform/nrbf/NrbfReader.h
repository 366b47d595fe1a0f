#pragma once
// NrbfReader: reads one MS-NRBF stream (header .. MessageEnd) into a Document.
// Read NrbfDocument.h first.
//
// The input is untrusted. The reader loads no types and follows nothing by name; nesting is
// bounded (Limits::kMaxDepth), every length is checked against the bytes left before anything
// is allocated, every id must be unique and every reference must name an object of the
// stream. Bytes after MessageEnd are damage too. Failures come back as a Status carrying the
// byte offset where reading stopped; nothing throws.
#include <cstddef>
#include <cstdint>

#include "platform/nrbf/NrbfDocument.h"

namespace suds::nrbf {

// [in] data, size: the whole stream. [out] document: filled on success, unspecified otherwise.
Status ReadDocument(const uint8_t* data, size_t size, Document& document);

}  // namespace suds::nrbf
