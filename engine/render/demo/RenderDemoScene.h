#pragma once
// A small course built in code to look at the renderer: a lit run of coloured blocks, a ramp,
// pillars and a spinning bar, three primitive characters (running, jumping, cheering at the
// finish), a firework, and labels. For demos, screenshots and eyeballing changes.
namespace engine {

class Scene;

// Fills `scene` (normally the empty active scene) and sets the render settings it looks best in.
void BuildRenderDemoScene(Scene& scene);

}  // namespace engine
