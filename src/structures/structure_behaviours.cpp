// The behaviour of every structure type, chosen by a switch on the type
// copy. Each routine is filled by the work on its own group of types.
#include "structures/structure_record.h"

// Runs the one routine that belongs to a record's type and returns its result for type 108, or 0
// for all others. The type is taken from typeCopy(), which createStructure sets equal to type(),
// so a record whose two values come to differ behaves as its copy says. The methods after the
// switch take no arguments and, but for the empty one, forward to a run routine on the same
// record, so a routine that serves several types must tell them apart from the record itself.
int32_t StructureRecord::runBehaviour() {
    // Types without a routine in the tick: 3, 8, 12, 14, 25, 29, 37-39, 41,
    // 43, 55, 60, 63, 71, 74, 85, 94-96, 99, 103, 106, 107, 111-113, 116,
    // 130-132, 135, 136, 140, 142, 144, 147 and 150 (113 runs in the late
    // pass), and the eating places without one: 20-24, 44, 45 and 49.
    switch (typeCopy()) {
    case 4: updateOxygenPlant(); break;
    // updateCorridor may reset the whole record, type included, so nothing after the switch may
    // rely on the record's members; the method just returns 0.
    case 93: updateCorridor(); break;
    case 42: updateBed(); break;
    case 5: updateLavaPlant(); break;
    case 6: updateSolarPlant(); break;
    case 7: updateIridiumPlant(); break;
    case 2: updateNutrientExtractor(); break;
    case 15: updateSiliconExtractor(); break;
    case 16: updateIronMine(); break;
    case 17: updateTitaniumMine(); break;
    case 18: updateGasRig(); break;
    case 33:
    case 34: updateRoboticsPlant(); break;
    case 26: updateElectronicsFab(); break;
    case 27: updateScavengerBunker(); break;
    case 28: updateAlienStorage(); break;
    case 31: updateBioLab(); break;
    case 32: updateCyberneticsFactory(); break;
    case 36: updateControlConsole(); break;
    case 40: updateRepairFacility(); break;
    case 19: updateFoodCounter(); break;
    // 46 and 48 share a routine while 47 between them has its own, so the labels cannot be read as
    // a range.
    case 46:
    case 48: updateServingPlace(); break;
    case 47: updatePub(); break;
    case 53: updateCounsellingPod(); break;
    case 54: updateObservatory(); break;
    case 61: updateJacuzzi(); break;
    case 62: updateDisco(); break;
    case 64: updateZeroGPlayroom(); break;
    case 65: updateVirtualityChair(); break;
    case 66: updateCasino(); break;
    case 105: updateGymRower(); break;
    // Six types with one routine; 135, 136 and 140 are left out of the run and reach the default.
    case 133:
    case 134:
    case 137:
    case 138:
    case 139:
    case 141: updateSocialArea(); break;
    case 145: updateRunningMachine(); break;
    case 148:
    case 151: updateExerciseMachine(); break;
    case 149: updateRowingMachine(); break;
    case 155: updateCodeConsole(); break;
    case 50: updateLibrary(); break;
    case 51: updateTrainingPod(); break;
    case 52: updateMedicalBay(); break;
    case 59: updateDetentionPod(); break;
    case 1: updateType1(); break;
    case 101:
    case 102:
    case 121:
    case 122: copyLinkedOperating(); break;
    case 118: updateWeederPost(); break;
    case 126: updateCleaningPost(); break;
    case 127: updateCashMachine(); break;
    case 128: updateShowerBlock(); break;
    case 129: updatePlants(); break;
    case 146: updatePost146(); break;
    case 9: updateShuttlePad(); break;
    case 10: updateLandingPad(); break;
    case 11: updateWarehouseCrates(); break;
    case 67:
    case 68:
    case 69: updateHotel(); break;
    case 70: updateViewingDeckDoors(); break;
    case 100: updateImportBay(); break;
    case 109: updateConveyor(); break;
    case 35: updateBridge(); break;
    // The only case that returns at once, because its routine yields a value for the caller; a
    // break here would turn that value into 0.
    case 108: return updateBridgeSite();
    case 78: updateHoverMineAttractor(); break;
    case 83: updateAutoLaser(); break;
    case 84: updateHiPowerLaser(); break;
    case 86: updateClusterBomb(); break;
    case 89: updateSpitter(); break;
    case 80: updateDefenceShield(); break;
    case 81:
    case 82: updateForceField(); break;
    case 87: updateMissileSilo(); break;
    case 120: updateRadar(); break;
    case 72: updateGardens(); break;
    case 73: updateGolfTee(); break;
    case 115: updateGolfHole(); break;
    case 117: updateTouristPort(); break;
    case 123:
    case 124:
    case 125: updateBioDome(); break;
    case 88: updateMother(); break;
    case 90: updateHatcher(); break;
    case 91: updateBreather(); break;
    case 92: updateRoot(); break;
    case 110: updateEye(); break;
    case 13: updateBikePost(); break;
    case 30: updatePharmaceuticalExtractor(); break;
    case 75: updateSoldierPost(); break;
    case 76: updateDogBotPost(); break;
    case 77: updateCommandoBunker(); break;
    case 79: updateSentinelNest(); break;
    case 104: updateChickenFarmer(); break;
    case 97: updateLight(); break;
    case 98: updateAirlock(); break;
    case 114: updateMonolith(); break;
    case 119: updateCryoUnit(); break;
    case 143: updateTransporter(); break;
    // A type without a case does nothing and gives 0. A newly added type lands here without any
    // error until it gets its own case.
    default: break;
    }
    return 0;
}

// Returns nothing, so type 78 reports 0 to the caller of runBehaviour whatever the routine does.
void StructureRecord::updateHoverMineAttractor() {
    runHoverMineAttractor();
}

void StructureRecord::updateAutoLaser() {
    runAutoLaser();
}

void StructureRecord::updateHiPowerLaser() {
    runHiPowerLaser();
}

void StructureRecord::updateClusterBomb() {
    runClusterBomb();
}

void StructureRecord::updateSpitter() {
    runSpitter();
}

void StructureRecord::updateDefenceShield() {
    runDefenceShield();
}

// Reached for both 81 and 82, with no argument to say which.
void StructureRecord::updateForceField() {
    runForceField();
}

void StructureRecord::updateMissileSilo() {
    runMissileSilo();
}

void StructureRecord::updateRadar() {
    runRadar();
}

void StructureRecord::updateMother() {
    runMother();
}

void StructureRecord::updateHatcher() {
    runHatcher();
}

void StructureRecord::updateBreather() {
    runBreather();
}

// Case 92 leads here, so the type has a case of its own, although the result is the same as the
// default's.
void StructureRecord::updateRoot() {
    // The root only stands in the hive; it has nothing to do.
}

void StructureRecord::updateEye() {
    runEye();
}

void StructureRecord::updateWeaponCell() {
    runWeaponCell();
}
