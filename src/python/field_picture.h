#pragma once

#include <QImage>

#include "minebots/world.h"

// The world's field as minebots-headless --png-field draws it, on Qt's offscreen platform.
QImage FieldPicture(const minebots::World& Shown);
