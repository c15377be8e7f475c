#include "audio/sound_effect_table.h"

// Type 2's name ends in a point after ".wav", and type 147's second file is
// "text.wav.wav": both as the table has always had them.
const char* const SOUND_EFFECT_FILES[SOUND_EFFECT_TYPES][EFFECT_ROW_NAMES] = {
    {"Null.wav"},  // 0
    {"Null.wav"},  // 1
    {"fx\\o2area_01.wav.", "Null.wav"},  // 2
    {"fx\\Liteon_01.wav", "Null.wav"},  // 3
    {"fx\\Liteoff_01.wav", "Null.wav"},  // 4
    {"fx\\solarup_01.wav", "Null.wav"},  // 5
    {"fx\\solardwn_01.wav", "Null.wav"},  // 6
    {"fx\\jailup_01.wav", "Null.wav"},  // 7
    {"fx\\jaildwn_01.wav", "Null.wav"},  // 8
    // 9
    {"fx\\rowing_01.wav", "fx\\rowing_02.wav", "fx\\rowing_03.wav", "fx\\rowing_04.wav", "fx\\rowing_05.wav",
     "Null.wav"},
    {"fx\\armreach.wav", "Null.wav"},  // 10
    {"fx\\armreturn.wav", "Null.wav"},  // 11
    {"fx\\titandump_01.wav", "Null.wav"},  // 12
    {"fx\\empty.wav", "Null.wav"},  // 13
    {"fx\\rotate.wav", "Null.wav"},  // 14
    {"fx\\saw.wav", "Null.wav"},  // 15
    {"fx\\vacuum.wav", "Null.wav"},  // 16
    {"fx\\quickturn.wav", "Null.wav"},  // 17
    {"fx\\click2.wav", "Null.wav"},  // 18
    {"fx\\titanlaser_01.wav", "Null.wav"},  // 19
    {"Null.wav"},  // 20
    {"fx\\hvystep_01L.wav", "fx\\hvystep_02L.wav", "fx\\hvystep_03L.wav", "fx\\hvystep_04L.wav", "Null.wav"},  // 21
    {"fx\\hvystep_01M.wav", "fx\\hvystep_02M.wav", "fx\\hvystep_03M.wav", "fx\\hvystep_04M.wav", "Null.wav"},  // 22
    {"fx\\hvystep_01S.wav", "fx\\hvystep_02S.wav", "fx\\hvystep_03S.wav", "fx\\hvystep_04S.wav", "Null.wav"},  // 23
    {"fx\\hvystep_01Q.wav", "fx\\hvystep_02Q.wav", "fx\\hvystep_03Q.wav", "fx\\hvystep_04Q.wav", "Null.wav"},  // 24
    {"fx\\titanscoop_01.wav", "fx\\titanscoop_02.wav", "fx\\titanscoop_03.wav", "Null.wav"},  // 25
    {"fx\\returnscoop_01.wav", "Null.wav"},  // 26
    // 27
    {"fx\\titanconvey_01.wav", "fx\\titanconvey_02.wav", "fx\\titanconvey_03.wav", "fx\\titanconvey_04.wav",
     "Null.wav"},
    {"Null.wav"},  // 28
    {"Null.wav"},  // 29
    // 30
    {"fx\\smleft_01.wav", "fx\\smright_01.wav", "fx\\smleft_02.wav", "fx\\smright_02.wav", "fx\\smleft_03.wav",
     "fx\\smright_03.wav", "fx\\smleft_04.wav", "fx\\smright_04.wav"},
    {"fx\\bnextract_01.wav", "Null.wav"},  // 31
    {"fx\\bnextract_02.wav", "Null.wav"},  // 32
    {"fx\\bnextract_03.wav", "Null.wav"},  // 33
    {"fx\\baydooropen_01.wav", "Null.wav"},  // 34
    {"fx\\baydoorclose_01.wav", "Null.wav"},  // 35
    {"fx\\o2_exhale01.wav", "null.wav", "Null.wav"},  // 36
    {"fx\\o2_inhale01.wav", "null.wav", "Null.wav"},  // 37
    {"Null.wav"},  // 38
    {"Null.wav"},  // 39
    {"fx\\solar_bigshift_01.wav", "Null.wav"},  // 40
    {"fx\\solar_medshift_01.wav", "Null.wav"},  // 41
    {"fx\\solar_smallshift_01.wav", "Null.wav"},  // 42
    {"fx\\solar_tinyshift_01.wav", "Null.wav"},  // 43
    {"Null.wav"},  // 44
    {"Null.wav"},  // 45
    {"Null.wav"},  // 46
    {"Null.wav"},  // 47
    {"Null.wav"},  // 48
    {"Null.wav"},  // 49
    {"fx\\atm_01.wav", "Null.wav"},  // 50
    // 51
    {"fx\\broom_01.wav", "fx\\broom_02.wav", "fx\\broom_03.wav", "fx\\broom_04.wav", "fx\\broom_05.wav", "Null.wav"},
    {"fx\\caslever_01.wav", "Null.wav"},  // 52
    {"fx\\caslose_01.wav", "Null.wav"},  // 53
    {"fx\\casstop_01.wav", "Null.wav"},  // 54
    {"fx\\caswin_01.wav", "Null.wav"},  // 55
    {"fx\\jacuzzi_01.wav", "Null.wav"},  // 56
    {"fx\\libpage_01.wav", "fx\\libpage_02.wav", "Null.wav"},  // 57
    {"fx\\librise_01.wav", "Null.wav"},  // 58
    {"fx\\librise_02.wav", "Null.wav"},  // 59
    {"fx\\librise_03.wav", "Null.wav"},  // 60
    {"fx\\messlower_01.wav", "Null.wav"},  // 61
    {"fx\\ms_01.wav", "fx\\ms_02.wav", "Null.wav"},  // 62
    {"fx\\sauna_01.wav", "Null.wav"},  // 63
    {"fx\\showeron_01.wav", "Null.wav"},  // 64
    {"fx\\liedown_01.wav", "fx\\liedown_02.wav", "fx\\liedown_03.wav", "Null.wav"},  // 65
    {"fx\\eat_01.wav", "fx\\eat_02.wav", "fx\\eat_03.wav", "fx\\eat_04.wav", "fx\\eat_05.wav", "Null.wav"},  // 66
    {"Null.wav"},  // 67
    {"Null.wav"},  // 68
    {"Null.wav"},  // 69
    {"fx\\droidtoff_01.wav", "fx\\droidtoff_01.wav", "Null.wav"},  // 70
    {"fx\\droideng_01.wav", "fx\\droideng_02.wav", "fx\\droideng_03.wav", "fx\\droideng_04.wav", "Null.wav"},  // 71
    {"fx\\droidspin_01.wav", "fx\\droidspin_01.wav", "Null.wav"},  // 72
    {"fx\\briefing_beep01.wav", "Null.wav"},  // 73
    {"fx\\droidpickup_01.wav", "Null.wav"},  // 74
    {"fx\\droiddropoff_01.wav", "Null.wav"},  // 75
    {"Null.wav"},  // 76
    {"Null.wav"},  // 77
    {"Null.wav"},  // 78
    {"Null.wav"},  // 79
    {"fx\\laserup_01.wav", "null.wav", "Null.wav"},  // 80
    {"fx\\laserdown_01.wav", "Null.wav"},  // 81
    {"fx\\laseractivate_01.wav", "Null.wav"},  // 82
    // 83
    {"fx\\laserpulse_01.wav", "fx\\laserpulse_02.wav", "fx\\laserpulse_03.wav", "fx\\laserpulse_04.wav", "Null.wav"},
    // 84
    {"fx\\lasershift_01.wav", "fx\\lasershift_02.wav", "fx\\lasershift_03.wav", "fx\\lasershift_04.wav", "Null.wav"},
    // 85
    {"fx\\small_alien_death_01.wav", "fx\\small_alien_death_02.wav", "fx\\small_alien_death_03.wav",
     "fx\\small_alien_death_04.wav", "Null.wav"},
    // 86
    {"fx\\small_alien_hit_01.wav", "fx\\small_alien_hit_02.wav", "fx\\small_alien_hit_03.wav",
     "fx\\small_alien_hit_04.wav", "Null.wav"},
    // 87
    {"fx\\big_alien_death_01.wav", "fx\\big_alien_death_02.wav", "fx\\big_alien_death_03.wav",
     "fx\\big_alien_death_04.wav", "Null.wav"},
    // 88
    {"fx\\big_alien_hit_01.wav", "fx\\big_alien_hit_02.wav", "fx\\big_alien_hit_03.wav", "fx\\big_alien_hit_04.wav",
     "Null.wav"},
    {"Null.wav"},  // 89
    {"fx\\shut_dooropen01.wav", "Null.wav"},  // 90
    {"fx\\step_met01.wav", "Null.wav"},  // 91
    {"fx\\step_met02.wav", "Null.wav"},  // 92
    {"fx\\step_met03.wav", "Null.wav"},  // 93
    {"fx\\step_met04.wav", "Null.wav"},  // 94
    {"fx\\step_concrete01.wav", "Null.wav"},  // 95
    {"fx\\step_concrete02.wav", "Null.wav"},  // 96
    {"fx\\step_concrete03.wav", "Null.wav"},  // 97
    {"fx\\step_concrete04.wav", "Null.wav"},  // 98
    {"fx\\step_stairs01.wav", "Null.wav"},  // 99
    {"fx\\step_stairs02.wav", "Null.wav"},  // 100
    {"fx\\step_stairs03.wav", "Null.wav"},  // 101
    {"fx\\step_stairs04.wav", "Null.wav"},  // 102
    {"fx\\trainer_close01.wav", "Null.wav"},  // 103
    {"fx\\trainer_open01.wav", "Null.wav"},  // 104
    {"fx\\iron_convey01.wav", "fx\\iron_convey01.wav", "Null.wav"},  // 105
    {"fx\\shut_ladderout01.wav", "Null.wav"},  // 106
    {"fx\\shut_land01.wav", "Null.wav"},  // 107
    {"fx\\shut_toff01.wav", "Null.wav"},  // 108
    {"fx\\shut_flash01.wav", "Null.wav"},  // 109
    {"Null.wav"},  // 110
    {"Null.wav"},  // 111
    {"fx\\silicon_convey01.wav", "Null.wav"},  // 112
    {"fx\\silicon_dump01.wav", "Null.wav"},  // 113
    {"fx\\silicon_laser01.wav", "Null.wav"},  // 114
    {"fx\\silicon_lift01.wav", "Null.wav"},  // 115
    {"fx\\silicon_pour01.wav", "Null.wav"},  // 116
    {"fx\\silicon_scoop01.wav", "fx\\silicon_scoop01.wav", "Null.wav"},  // 117
    {"fx\\silicon_track01.wav", "Null.wav"},  // 118
    {"fx\\butcher_chickdrop01.wav", "Null.wav"},  // 119
    {"fx\\butcher_deliver01.wav", "Null.wav"},  // 120
    {"fx\\butcher_grab01.wav", "fx\\butcher_grab02.wav", "fx\\butcher_grab03.wav", "Null.wav"},  // 121
    {"fx\\butcher_grind01.wav", "Null.wav"},  // 122
    {"fx\\butcher_lower01.wav", "Null.wav"},  // 123
    {"fx\\butcher_toff01.wav", "Null.wav"},  // 124
    {"fx\\power_desk.wav", "Null.wav"},  // 125
    {"fx\\oxygen_desk.wav", "Null.wav"},  // 126
    {"fx\\medi_desk.wav", "Null.wav"},  // 127
    {"fx\\chicken_peck.wav", "Null.wav"},  // 128
    {"fx\\chicken_grabbed.wav", "Null.wav"},  // 129
    {"fx\\airlock_up.wav", "fx\\airlock_up.wav", "Null.wav"},  // 130
    {"fx\\airlock_down.wav", "fx\\airlock_down.wav", "Null.wav"},  // 131
    {"fx\\hit_punch01.wav", "Null.wav"},  // 132
    {"fx\\hit_floor01.wav", "Null.wav"},  // 133
    {"fx\\butcher_eng01.wav", "fx\\butcher_eng01.wav", "Null.wav"},  // 134
    {"fx\\wasps_podburst01.wav", "Null.wav"},  // 135
    {"fx\\wasps_swarm01.wav", "Null.wav"},  // 136
    // 137
    {"fx\\wasps_sting01.wav", "fx\\wasps_sting02.wav", "fx\\wasps_sting03.wav", "fx\\wasps_sting04.wav", "Null.wav"},
    // 138
    {"fx\\wasps_crash01.wav", "fx\\wasps_crash02.wav", "fx\\wasps_crash03.wav", "fx\\wasps_crash04.wav", "Null.wav"},
    {"Null.wav"},  // 139
    {"fx\\objective01.wav", "Null.wav"},  // 140
    {"fx\\bomb_diffuse01.wav", "Null.wav"},  // 141
    {"fx\\goal_complete01.wav", "Null.wav"},  // 142
    {"fx\\goal_complete02.wav", "Null.wav"},  // 143
    {"fx\\cuckoo01.wav", "Null.wav"},  // 144
    {"fx\\cuckoo02.wav", "Null.wav"},  // 145
    {"fx\\damage01.wav", "fx\\damage02.wav", "Null.wav"},  // 146
    {"fx\\text.wav", "fx\\text.wav.wav", "Null.wav"},  // 147
    {"fx\\interface_rollover01.wav", "Null.wav"},  // 148
    {"fx\\interface_select01.wav", "Null.wav"},  // 149
    {"fx\\laser_hand01.wav", "Null.wav"},  // 150
    {"fx\\gremlin_short01.wav", "fx\\gremlin_short02.wav", "fx\\gremlin_short03.wav", "Null.wav"},  // 151
    {"fx\\gremlin_attack01.wav", "Null.wav"},  // 152
    {"fx\\pr_attack01.wav", "fx\\pr_attack02.wav", "fx\\pr_attack03.wav", "fx\\pr_attack04.wav", "Null.wav"},  // 153
    {"fx\\spacecycle01.wav", "Null.wav"},  // 154
    {"fx\\flamethrow01.wav", "fx\\flamethrow02.wav", "fx\\flamethrow03.wav", "Null.wav"},  // 155
    {"fx\\cyber_droidspin01.wav", "Null.wav"},  // 156
    {"fx\\cyber_droidup01.wav", "Null.wav"},  // 157
    {"fx\\cyber_stage01.wav", "Null.wav"},  // 158
    {"fx\\cyber_timer01.wav", "Null.wav"},  // 159
    {"fx\\cyber_finaltimer01.wav", "Null.wav"},  // 160
    {"fx\\cyber_stage02.wav", "Null.wav"},  // 161
    {"fx\\cyber_stage03a.wav", "Null.wav"},  // 162
    {"fx\\cyber_stage03b.wav", "Null.wav"},  // 163
    {"fx\\cyber_stage03c.wav", "Null.wav"},  // 164
    {"fx\\cyber_stage03d.wav", "Null.wav"},  // 165
    {"fx\\cyber_stage03e.wav", "Null.wav"},  // 166
    {"fx\\interface_rollover02.wav", "Null.wav"},  // 167
    {"fx\\interface_rollover03.wav", "Null.wav"},  // 168
    {"fx\\interface_rollover04.wav", "Null.wav"},  // 169
    {"fx\\interface_rollover05.wav", "Null.wav"},  // 170
    {"fx\\interface_select02.wav", "Null.wav"},  // 171
    {"fx\\interface_select03.wav", "Null.wav"},  // 172
    {"fx\\interface_select04.wav", "Null.wav"},  // 173
    {"fx\\interface_select05.wav", "Null.wav"},  // 174
    {"fx\\interface_select06.wav", "Null.wav"},  // 175
    {"fx\\interface_select07.wav", "Null.wav"},  // 176
    {"fx\\interface_select08.wav", "Null.wav"},  // 177
    {"Null.wav"},  // 178
    {"Null.wav"},  // 179
    {"Null.wav"},  // 180
    {"Null.wav"},  // 181
    {"Null.wav"},  // 182
    {"Null.wav"},  // 183
    {"Null.wav"},  // 184
    {"Null.wav"},  // 185
    {"Null.wav"},  // 186
    {"Null.wav"},  // 187
    {"Null.wav"},  // 188
    {"Null.wav"},  // 189
    {"Null.wav"},  // 190
    {"Null.wav"},  // 191
    {"Null.wav"},  // 192
    {"Null.wav"},  // 193
    {"Null.wav"},  // 194
    {"Null.wav"},  // 195
    {"Null.wav"},  // 196
    {"Null.wav"},  // 197
    {"Null.wav"},  // 198
    {"Null.wav"},  // 199
    {"Null.wav"},  // 200
    {"Null.wav"},  // 201
    {"Null.wav"},  // 202
    {"Null.wav"},  // 203
    {"Null.wav"},  // 204
    {"Null.wav"},  // 205
    {"Null.wav"},  // 206
    {"Null.wav"},  // 207
    {"Null.wav"},  // 208
    {"Null.wav"},  // 209
    {"Null.wav"},  // 210
    {"Null.wav"},  // 211
    {"Null.wav"},  // 212
    {"Null.wav"},  // 213
    {"Null.wav"},  // 214
    {"Null.wav"},  // 215
    {"Null.wav"},  // 216
    {"Null.wav"},  // 217
    {"Null.wav"},  // 218
    {"Null.wav"},  // 219
    {"Null.wav"},  // 220
    {"Null.wav"},  // 221
    {"Null.wav"},  // 222
    {"Null.wav"},  // 223
    {"Null.wav"},  // 224
};
