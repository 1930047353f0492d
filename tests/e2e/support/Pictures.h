#pragma once
#include <QSize>
#include <QString>

// Source pictures made by the tests, and a look into the JPEG files the worker writes.
void WriteJpeg(const QString& path, QSize size);
void WriteBmp(const QString& path, QSize size);
// Qt has no GIF writer: this one stores the pixels uncompressed in 8-bit LZW codes.
void WriteGif(const QString& path, QSize size);

// The size in a JPEG file's frame header; an invalid size when the file is no JPEG.
QSize JpegSize(const QString& path);

// The size a picture gets when fitted into a box without being enlarged (within a pixel).
bool FitsAsExpected(QSize picture, QSize source, QSize box);
