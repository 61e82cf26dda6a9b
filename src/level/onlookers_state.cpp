// What `simulate` and tests see of the onlookers' reactions: the last remark and verdict
// drawn, the detection flags, the close-in of the camera and the speech bubble.
#include "engine/camera.h"
#include "level/level_controller.h"
#include "onlookers/character_caption.h"

using namespace engine;

void LevelController::WriteOnlookersState(JsonWriter& out) const {
    out.Field("audioLength", audioLength)
        .Field("randomCustomerAudioIndex", randomCustomerAudioIndex)
        .Field("customerbustedRandomAnimNo", customerbustedRandomAnimNo)
        .Field("customerCheck", customerCheck);
    if (rules().hasWaitress)
        out.Field("randomWaitressAudioIndex", waitress.randomWaitressAudioIndex)
            .Field("waitressbustedRandomAnimNo", waitress.waitressbustedRandomAnimNo)
            .Field("waitressCheck", waitress.waitressCheck);
    if (const Camera* camera = Camera::main()) out.Field("orthographicSize", camera->orthographicSize);
    if (const CharacterCaption* caption = characterCaption) {
        const Vector3 scale = caption->transform().localScale;
        out.Key("caption").BeginObject();
        out.Field("currentText", caption->currentText)
            .Field("text", caption->placeHolder ? caption->placeHolder->text : std::string());
        out.Key("scale").BeginArray().Value(scale.x).Value(scale.y).Value(scale.z).EndArray();
        out.EndObject();
    }
}
