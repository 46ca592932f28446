#pragma once
// An obstacle with a trigger zone that acts on the character inside it (air streams, floating
// platforms). It sits on a trigger tagged "Interactable".
class CharacterMotor;

class IStayableObj {
public:
    virtual ~IStayableObj() = default;
    virtual void OnEnter(CharacterMotor& motor) = 0;
    virtual void OnStay(CharacterMotor& motor) = 0;  // every physics step inside the zone
    virtual void OnExit(CharacterMotor& motor) = 0;
};
