// The grade and composite records as the host lays them out (std140, 64 and 112 bytes).
struct QMCDLParams {
    vec4 slope;
    vec4 offset;
    vec4 power;
    float saturation;
    float enabled;
    float strengthInv;
    float processingStyle;
};

struct QMCompositeUniforms {
    uint mode;
    float opacity;
    float wipe;
    uint hasPlate;
    float keyR;
    float keyG;
    float keyB;
    float keySimilarity;
    float keySmoothness;
    float keySpill;
    uint keyEnabled;
    float wipeAngle;
    float wipeFeather;
    float diffGain;
    uint keyInvert;
    float keyChoke;
    uint showMatte;
    uint blendMode;
    float plateOffsetX;
    float plateOffsetY;
    float plateScale;
    uint keyType;
    float matteBlack;
    float matteWhiteInv;
    uint plateFG;
    uint keyTargetPlate;
    float monitorSplit;
    float _pad6;
};
