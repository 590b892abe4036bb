// The program's image resources (res/images.qrc), found by type and id as ":/<type>/<id>.<type>"
// (":/png/148.png", ":/bmp/151.bmp").
#pragma once

#include <QByteArray>

// The bytes of image resource `id` of `type` ("png" or "bmp"); empty when there is none.
QByteArray ImageResourceBytes(const char* type, int id);
