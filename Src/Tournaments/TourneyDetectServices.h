#pragma once

// Installs tournament detection where import asks for it: the detection thread of
// automatic import, the detections the automatic importer and the manual-import feeder
// run on their own threads. The program calls it at start.
namespace TourneyDetectServices
{
void install();
}
