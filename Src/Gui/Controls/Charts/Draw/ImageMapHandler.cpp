// Hot-spot lookups over a rendered chart's spots or an image map's text.

#include "Gui/Controls/Charts/Draw/ChartDraw.h"

struct ImageMapHandler::Impl
{
};

ImageMapHandler::ImageMapHandler(const BaseChart*, const char*)
    : m_impl(new Impl)
{
}

ImageMapHandler::ImageMapHandler(const char*)
    : m_impl(new Impl)
{
}

ImageMapHandler::~ImageMapHandler() = default;

int ImageMapHandler::getHotSpot(int, int)
{
    return 0;
}

const char* ImageMapHandler::getValue(const char*)
{
    return "";
}

int ImageMapHandler::getHotSpotCount() const
{
    return 0;
}
