"""The sixty levels, one function each: the arrow, the two stars and what
stands in the field. The first lines of each say the idea of the level.

Coordinates are scene pixels; the field at 3:2 is x 144 .. 816, y 104 .. 536
(see levelgen.py). Walls given from CEIL or to FLOOR run on behind a bar.
"""
import math

from levelgen import (CEIL, FLOOR, LEFT, RIGHT, Level, blade, bounce, bounce_column, bounce_row, brick, bumper,
                      ceiling_spikes, circle, floor_spikes, inst, jaw, kill, kill_column, kill_row, magic, spikes)

LEVELS = {}


def level(n):
    def register(f):
        LEVELS[n] = f
        return f
    return register


# --- Page 1: the straight shot, angles, the bars, blue and red -------------

@level(1)
def straight_shot():
    # Nothing in the way: release anywhere to the right. One star lies on
    # the straight line, the other asks for a slight lift.
    return Level("Straight shot", (200, 320), (480, 320), (640, 230), [])


@level(2)
def over_the_wall():
    # A red wall stands in the middle: aim over it.
    return Level("Over the wall", (200, 430), (480, 300), (680, 470), [
        kill_column(480, 350, FLOOR),
    ])


@level(3)
def the_window():
    # One window in a red wall, below the arrow's height: aim down through it.
    return Level("The window", (240, 180), (500, 320), (700, 470), [
        kill_column(500, CEIL, 230),
        kill_column(500, 410, FLOOR),
    ])


@level(4)
def off_the_ceiling():
    # Over the first wall and under the second: only a bounce off the top bar
    # brings the ball down in between.
    return Level("Off the ceiling", (200, 470), (510, 140), (720, 480), [
        kill_column(400, 320, FLOOR),
        kill_column(620, CEIL, 310),
    ])


@level(5)
def blue_room():
    # The arrow stands in a room of blue bricks, which bounce the ball like
    # the bars do; one door in the far wall leads out.
    return Level("Blue room", (220, 380), (300, 240), (640, 180), [
        bounce_row(LEFT, 420, 200, 24),
        bounce_row(LEFT, 420, 460, 24),
        bounce_column(408, 200, 340, 24),
        bounce_column(408, 390, 460, 24),
        kill_column(600, 260, FLOOR),
    ])


@level(6)
def spike_floor():
    # Spikes line the far half of the floor, so there only the top bar may
    # bounce the ball; a red wall hangs from it in the middle.
    return Level("Spike floor", (200, 260), (480, 420), (700, 470), [
        floor_spikes(456, 8),
        kill_column(480, CEIL, 290),
    ], filled=True)


@level(7)
def ghost_wall():
    # Part of the wall is only a shimmer: the ball flies through magic. The
    # arrow stands low, in line with the red, so the shimmer is found by
    # aiming up at it; the open gap at the top leads into a red pocket.
    return Level("Ghost wall", (200, 420), (600, 320), (480, 140), [
        kill_column(480, 170, 272),
        kill_column(480, 368, FLOOR),
        magic(480, 296),
        magic(480, 344),
        kill_column(560, CEIL, 250, 24),
        kill_row(480, 584, 250, 24),
    ])


@level(8)
def turnstile():
    # Two crosses turn in the only gap in the wall; their arms sweep across
    # it and meet now and then in the middle: the thin line between them is
    # open only for a moment.
    return Level("Turnstiles", (200, 260), (400, 296), (700, 345), [
        kill_column(520, CEIL, 166),
        kill_column(520, 474, FLOOR),
        circle(520, 255),
        circle(520, 385),
    ])


@level(9)
def the_jaw():
    # Low under a hanging wall, a jaw bites up and down: slip past above or
    # below it.
    return Level("The jaw", (200, 470), (360, 470), (680, 330), [
        kill_column(500, CEIL, 380),
        jaw(500, 427),
    ], filled=True)


@level(10)
def the_lift():
    # A red brick rides up and down in the window at the top.
    return Level("The lift", (200, 430), (520, 200), (700, 140), [
        kill_column(600, 282, FLOOR),
        brick(600, 145, 1),
    ], filled=True)


@level(11)
def funnel():
    # Two blades make a funnel; only its narrow end lets the ball through,
    # and the arrow stands low of it.
    return Level("Funnel", (200, 420), (560, 320), (650, 285), [
        kill_column(400, CEIL, 180, 24),
        kill_column(400, 460, FLOOR, 24),
        blade(470, 230, -38),
        blade(470, 410, 38),
    ])


@level(12)
def under_the_shelf():
    # A blue shelf over the floor: the ball zigzags between them and rises
    # into the window at the far end.
    return Level("Under the shelf", (200, 470), (480, 470), (760, 250), [
        bounce_row(280, 660, 320),
        kill_column(720, 360, FLOOR),
        kill_column(720, CEIL, 180),
    ], filled=True)


@level(13)
def two_jaws():
    # A long low tunnel with two jaws biting out of step.
    return Level("Two jaws", (200, 480), (510, 480), (720, 420), [
        kill(420, CEIL, 600, 350),
        jaw(450, 427),
        jaw(570, 520),
    ], filled=True)


@level(14)
def spike_island():
    # A diamond of spikes in the middle, and beyond it two crosses turning,
    # high and low.
    return Level("Spike island", (200, 320), (480, 190), (480, 450), [
        spikes(432, 3, 320),
        spikes(456, 2, 280),
        spikes(456, 2, 360),
        spikes(480, 1, 240),
        spikes(480, 1, 400),
        circle(640, 180),
        circle(640, 460),
    ], filled=True)


@level(15)
def sliding_door():
    # A red door slides to and fro in front of the exit.
    return Level("Sliding door", (200, 320), (560, 320), (600, 440), [
        kill_column(706, CEIL, 250),
        kill_column(706, 390, FLOOR),
        brick(656, 320, 1),
    ])


# --- Page 2: two bounces, blue walls, timing ----------------------------

@level(16)
def zigzag():
    # Under, over, under: a steep shot bounces floor, top bar, floor on its
    # way between the walls.
    return Level("Zigzag", (200, 460), (300, 420), (500, 180), [
        kill_column(300, CEIL, 280),
        kill_column(500, 360, FLOOR),
        kill_column(700, CEIL, 280),
    ])


@level(17)
def back_shot():
    # The arrow stands in a red cup that opens to the left: shoot backward,
    # off the black bar, and round the cup.
    return Level("Back shot", (300, 320), (220, 320), (560, 320), [
        kill_column(400, 238, 402, 24),
        kill_row(270, 412, 250, 24),
        kill_row(270, 412, 390, 24),
        kill_column(660, 260, 380),
    ], filled=True)


@level(18)
def shuttle():
    # A red shuttle runs to and fro along the low lane under the hanging
    # wall; the high way is shut.
    return Level("Shuttle", (200, 320), (420, 470), (640, 480), [
        kill(560, CEIL, 720, 380),
        kill_column(720, CEIL, 380, 24),
        brick(782, 478, 1),
    ], filled=True)


@level(19)
def crosswind():
    # Three crosses turn on a diagonal before the window in the last wall.
    return Level("Crosswind", (200, 320), (400, 250), (560, 400), [
        circle(330, 190),
        circle(480, 320),
        circle(630, 450),
        kill_column(740, CEIL, 160),
        kill_column(740, 480, FLOOR),
    ])


@level(20)
def pinball():
    # Blue bumpers throw the ball about; the way out is high, over a red wall.
    return Level("Pinball", (200, 440), (440, 300), (620, 160), [
        bumper(320, 230),
        bumper(420, 420),
        bumper(500, 200),
        bumper(560, 330),
        bumper(620, 470),
        brick(440, 140),
        brick(520, 500),
        kill_column(700, 190, FLOOR),
    ])


@level(21)
def chimney():
    # The arrow stands at the bottom of a blue chimney; out at the top, clear
    # of the spikes, and through the slot high in the red wall.
    return Level("Chimney", (290, 480), (305, 300), (460, 150), [
        bounce_column(250, 240, FLOOR, 24),
        bounce_column(360, 240, FLOOR, 24),
        ceiling_spikes(216, 4),
        kill_column(560, CEIL, 110),
        kill_column(560, 160, FLOOR),
    ], filled=True)


@level(22)
def spike_tunnel():
    # A tunnel lined with spikes, the arrow a little low of its middle: a
    # shot tilted just enough, aimed true.
    return Level("Spike tunnel", (200, 364), (420, 320), (620, 310), [
        kill(360, CEIL, 680, 240),
        kill(360, 400, 680, FLOOR),
        spikes(384, 6, 264, angle=180),
        spikes(384, 6, 376),
    ])


@level(23)
def two_windows():
    # A window high in the first wall and low in the second: off the top
    # bar from one to the other.
    return Level("Two windows", (200, 320), (330, 170), (680, 480), [
        kill_column(330, 240, FLOOR),
        kill_column(680, CEIL, 400),
    ])


@level(24)
def blade_cross():
    # Two blades cross in the window: pass above or below the cross.
    return Level("Blade cross", (200, 380), (520, 230), (520, 410), [
        kill_column(520, CEIL, 190),
        kill_column(520, 450, FLOOR),
        blade(520, 320, 45),
        blade(520, 320, 135),
    ])


@level(25)
def blue_ramp():
    # The floor is red but for one blue block: under the hanging wall, off
    # the block and up over the standing one.
    return Level("Blue ramp", (200, 250), (530, 410), (760, 220), [
        kill(LEFT, 500, 460, FLOOR),
        kill(600, 500, RIGHT, FLOOR),
        kill_column(400, CEIL, 340),
        bounce(460, 450, 600, FLOOR),
        kill_column(740, 340, 500),
    ])


@level(26)
def two_guards():
    # Two ways past the middle wall, each with its guard: a cross above, a
    # jaw below.
    return Level("Two guards", (200, 320), (520, 140), (520, 500), [
        kill_column(520, 220, 380),
        circle(520, 120),
        jaw(520, 520),
    ], filled=True)


@level(27)
def ghost_doors():
    # Three red walls, each with a door of magic at another height, and one
    # real gap that leads to a dead end.
    return Level("Ghost doors", (200, 480), (350, 430), (550, 230), [
        kill_column(350, CEIL, 358),
        kill_column(350, 502, FLOOR),
        magic(350, 382), magic(350, 430), magic(350, 478),
        kill_column(550, CEIL, 158),
        kill_column(550, 302, 410),
        kill_column(550, 480, FLOOR),
        magic(550, 182), magic(550, 230), magic(550, 278),
        kill(574, 410, 660, 434),
        kill_column(700, 234, FLOOR),
        magic(700, 114), magic(700, 162), magic(700, 210),
    ])


@level(28)
def jaw_gauntlet():
    # Three jaws under a long low blue roof, each biting as the last one
    # opens: the ball may bounce off the roof between them.
    return Level("Jaw gauntlet", (200, 470), (460, 480), (740, 420), [
        kill(360, CEIL, 690, 300),
        bounce(360, 300, 690, 340),
        jaw(400, 427),
        jaw(530, 520),
        jaw(660, 427),
    ], filled=True)


@level(29)
def blue_serpent():
    # Blue walls wind from the floor to the top bar and back; spikes wait in
    # the middle bend.
    return Level("Blue serpent", (200, 470), (420, 160), (620, 480), [
        bounce_column(330, CEIL, 400),
        bounce_column(520, 240, FLOOR),
        bounce_column(700, CEIL, 400),
        floor_spikes(378, 3),
        ceiling_spikes(568, 3),
    ], filled=True)


@level(30)
def four_crosses():
    # Four crosses turn in a row over a low red corridor, each a little
    # further round than the last, and the corridor's floor runs close
    # under them: a shot dipping into the lane at the right moment finds
    # every one of them open.
    return Level("Four crosses", (200, 300), (400, 300), (640, 310), [
        kill(300, CEIL, 740, 184),
        kill(300, 340, 740, FLOOR),
        circle(340, 248),
        inst("circle", 460, 248, angle=67.4),
        inst("circle", 580, 248, angle=44.8),
        inst("circle", 700, 248, angle=22.2),
    ])


# --- Page 3: threading, many bounces, moving bricks ----------------------

@level(31)
def vault():
    # The exit hides behind a blue shield with one slot; red bricks wait for
    # the balls it throws back.
    return Level("Vault", (200, 320), (560, 180), (760, 330), [
        bounce_column(700, CEIL, 290, 24),
        bounce_column(700, 370, FLOOR, 24),
        brick(420, 200),
        brick(420, 440),
        brick(560, 320),
        brick(300, 120),
        brick(300, 520),
    ], filled=True)


@level(32)
def bank_shot():
    # Spikes on the floor and the top bar, and a red wall hanging low before
    # the exit: a shallow shot just slips under it; a bank off the underside
    # of the blue block comes down steeper.
    return Level("Bank shot", (200, 300), (490, 252), (720, 480), [
        bounce(420, CEIL, 560, 220),
        kill_column(640, CEIL, 400),
        ceiling_spikes(216, 4),
        floor_spikes(264, 8),
    ], filled=True)


@level(33)
def spike_box():
    # Spikes on the top bar and the floor: only the blue panel over the red
    # pillar may bounce the ball.
    return Level("Spike box", (200, 320), (480, 165), (700, 300), [
        ceiling_spikes(216, 5),
        bounce(432, 80, 560, 144),
        ceiling_spikes(584, 5),
        floor_spikes(216, 13),
        kill_column(480, 200, 440),
    ], filled=True)


@level(34)
def piston():
    # A red piston pounds the floor under the low roof. Spikes before the
    # roof: come in low and flat.
    return Level("Piston", (200, 200), (540, 500), (700, 440), [
        floor_spikes(312, 3),
        kill(440, CEIL, 640, 360),
        brick(540, 425, 1),
    ], filled=True)


@level(35)
def windmills():
    # Three crosses turn high over a floor of spikes, and a red post stands
    # before the exit: one rising line under the crosses and over the post.
    return Level("Windmills", (200, 420), (420, 330), (660, 300), [
        circle(340, 190),
        circle(500, 170),
        circle(660, 190),
        floor_spikes(264, 12),
        kill_column(740, 310, 496),
    ], filled=True)


@level(36)
def slanted_tube():
    # Two long blades lie side by side as a slanted tube, and red walls shut
    # every other way.
    return Level("Slanted tube", (240, 180), (400, 250), (740, 460), [
        blade(480, 260, -30, 320),
        blade(480, 350, -30, 320),
        kill_column(330, 270, FLOOR, 24),
        kill_column(630, CEIL, 330, 24),
    ], filled=True)


@level(37)
def needle():
    # Two thin slits in two red walls, one lower than the other, in line with
    # the arrow: thread them both with one straight shot.
    return Level("Needle", (260, 156), (340, 198), (720, 380), [
        kill_column(420, CEIL, 200, 24),
        kill_column(420, 260, FLOOR, 24),
        kill_column(620, CEIL, 300, 24),
        kill_column(620, 360, FLOOR, 24),
    ])


@level(38)
def trapdoor():
    # The arrow stands in a blue room whose only door is in its roof; out,
    # off the top bar and over the red wall.
    return Level("Trapdoor", (220, 380), (290, 250), (650, 180), [
        bounce_row(LEFT, 285, 220, 24),
        bounce_row(318, 400, 220, 24),
        bounce_row(LEFT, 400, 460, 24),
        bounce_column(400, 220, 460, 24),
        kill_column(560, 170, FLOOR),
        kill_column(700, CEIL, 150),
    ], filled=True)


@level(39)
def crossfire():
    # Two crosses turn on the straight line; jaws bite below and spikes
    # hang above: the narrow lane under the spikes is the way.
    return Level("Crossfire", (200, 320), (420, 200), (640, 470), [
        circle(420, 320),
        circle(600, 320),
        jaw(420, 427),
        jaw(600, 520),
        ceiling_spikes(312, 8),
    ], filled=True)


@level(40)
def dancing_stars():
    # The stars ride up and down, and a red brick rides in the high window.
    return Level("Dancing stars", (200, 440), (360, 300), (500, 200), [
        kill_column(420, 330, FLOOR),
        kill_column(620, 260, FLOOR),
        brick(620, 160, 1),
    ], filled=True)


@level(41)
def wave():
    # Every red brick rises and falls, each a little after the one before:
    # a wave to slip through.
    return Level("Wave", (200, 320), (400, 470), (620, 150), [
        [kill(x - 24, y - 48, x + 24, y + 48) for x, y in
         ((320, 166), (420, 136), (520, 106), (620, 76), (720, 46))],
        floor_spikes(264, 12),
    ], filled=True)


@level(42)
def labyrinth():
    # Blue walls split the field in three corridors; the middle one is shut
    # at the far end. Out backward, into the top or bottom corridor, and
    # past what waits there.
    return Level("Labyrinth", (200, 320), (300, 170), (480, 480), [
        bounce_row(260, 720, 220, 24),
        bounce_row(260, 720, 420, 24),
        kill_column(720, 232, 408, 24),
        kill(456, CEIL, 504, 150),
        jaw(560, 520),
    ])


@level(43)
def elevator():
    # A tall red car rides up and down in the window of the wall, high over
    # the arrow.
    return Level("Elevator", (200, 420), (450, 260), (700, 330), [
        kill_column(560, CEIL, 170),
        kill_column(560, 354, FLOOR),
        kill(536, 114, 584, 234, role="brick 1"),
    ])


@level(44)
def two_rooms():
    # Two blue rooms, their doors at other heights: out of one, into the
    # other and out again.
    return Level("Two rooms", (220, 320), (560, 320), (760, 290), [
        bounce_row(LEFT, 400, 200, 24),
        bounce_row(LEFT, 400, 440, 24),
        bounce_column(400, 276, 452, 24),
        bounce_column(400, 188, 232, 24),
        bounce_row(480, 720, 200, 24),
        bounce_row(480, 720, 440, 24),
        bounce_column(480, 188, 384, 24),
        bounce_column(720, 188, 280, 24),
        bounce_column(720, 320, 452, 24),
        kill(LEFT, 500, RIGHT, FLOOR),
        kill(LEFT, CEIL, RIGHT, 140),
    ])


@level(45)
def conveyor():
    # A tall red block runs right across the exit lane, again and again; the
    # lane is above the arrow.
    return Level("Conveyor", (200, 420), (540, 320), (730, 280), [
        kill_column(600, CEIL, 290),
        kill_column(600, 350, FLOOR),
        kill(616, 248, 664, 392, role="brick 1"),
    ])


# --- Page 4: the masters ---------------------------------------------------

@level(46)
def keyhole():
    # One thin slit in the wall before the exit, low down, and red bricks on
    # every straight line to it: off the floor and up into the keyhole.
    return Level("Keyhole", (200, 200), (600, 490), (770, 390), [
        kill_column(700, CEIL, 396, 24),
        kill_column(700, 484, FLOOR, 24),
        brick(450, 220),
        brick(450, 320),
        brick(550, 420),
    ], filled=True)


@level(47)
def twin_pistons():
    # Two tall red pistons slam up and down in the two high windows, out of
    # step; the low way is walled off.
    return Level("Twin pistons", (200, 300), (520, 240), (700, 372), [
        kill_column(420, 374, FLOOR),
        kill_column(620, 384, FLOOR),
        kill(396, 11, 444, 155, role="brick 1"),
        kill(596, 288, 644, 432, role="brick 2"),
    ])


@level(48)
def sliding_doors():
    # A red floor splits the field; the way up to the exit is through two
    # holes in it, each with a door sliding to and fro.
    return Level("Sliding doors", (200, 450), (470, 400), (700, 200), [
        kill_row(LEFT, 337, 320),
        kill_row(595, 623, 320),
        kill(385 - 48, 296, 385 + 48, 344, role="brick 1"),
        kill(785 - 48, 296, 785 + 48, 344, role="brick 2"),
        kill_column(800, 344, FLOOR, 32),
    ])


@level(49)
def slow_tide():
    # Tall red pillars rise slowly, then sink; the way is over the last one
    # while it is down and under the hanging wall. The stars bob between them.
    return Level("Slow tide", (200, 200), (440, 448), (560, 428), [
        kill(356, 488, 404, 632, role="brick 1"),
        kill(476, 508, 524, 652, role="brick 2"),
        kill(596, 528, 644, 672, role="brick 3"),
        kill_column(700, CEIL, 355),
        ceiling_spikes(264, 9),
    ], filled=True)


@level(50)
def spinning_blades():
    # A blade turns in the window of each wall, high in the first and low
    # in the second.
    return Level("Spinning blades", (250, 150), (330, 250), (520, 300), [
        kill_column(400, 300, FLOOR),
        blade(400, 170),
        kill_column(600, CEIL, 320),
        blade(600, 460, 90),
    ])


@level(51)
def drop_hammer():
    # A heavy red hammer falls and rises before the exit, over a low wall.
    return Level("Drop hammer", (200, 400), (560, 250), (770, 200), [
        kill_column(700, 280, FLOOR),
        kill(652, 59 - 96, 748, 59 + 96, role="brick 1"),
        kill_column(480, CEIL, 200),
    ])


@level(52)
def swinging_saw():
    # A red weight swings like a pendulum over a red block, two fast blades
    # turn under it: over, or under.
    return Level("Swinging saw", (200, 320), (480, 180), (480, 460), [
        brick(360, 170, 1),
        kill_column(480, 240, 390),
        inst("heli", 380, 440),
        inst("heli", 600, 440, angle=90),
        kill_column(700, CEIL, 170),
    ])


@level(53)
def the_train():
    # Four red cars leave the station one after another and run round and
    # round the loop; the ball has to cross the line twice, rising to the
    # window above the arrow.
    return Level("The train", (200, 420), (480, 320), (720, 320), [
        brick(400, 200, 1),
        brick(400, 200, 2),
        brick(400, 200, 3),
        brick(400, 200, 4),
        kill_column(720, CEIL, 270),
        kill_column(720, 370, FLOOR),
    ])


@level(54)
def mirror_corridor():
    # A blue corridor with red teeth on its walls and a red block at its
    # mouth: bounce along it with the right stride.
    return Level("Mirror corridor", (200, 320), (450, 320), (640, 360), [
        bounce_row(260, 700, 212, 24),
        bounce_row(260, 700, 428, 24),
        kill(376, 224, 424, 272),
        kill(476, 368, 524, 416),
        kill(576, 224, 624, 272),
        kill(280, 296, 328, 344),
        kill(260, CEIL, 700, 200),
        kill(260, 440, 700, FLOOR),
    ])


@level(55)
def gauntlet():
    # A cross at the top of the window, a jaw under the low roof and a blade
    # before the exit, one after another.
    return Level("Gauntlet", (200, 320), (330, 380), (640, 480), [
        kill_column(330, CEIL, 270),
        kill_column(330, 430, FLOOR),
        circle(330, 270),
        kill(430, CEIL, 560, 400),
        jaw(495, 427),
        blade(740, 300, 90),
    ])


@level(56)
def starburst():
    # Four red bricks burst out from one point and fall back, again and
    # again, right in the window.
    return Level("Starburst", (200, 250), (380, 250), (630, 210), [
        brick(480, 320, 1),
        brick(480, 320, 2),
        brick(480, 320, 3),
        brick(480, 320, 4),
        kill_column(480, CEIL, 170),
        kill_column(480, 470, FLOOR),
    ])


@level(57)
def blade_corridor():
    # Three fast blades turn at the walls of a red corridor, top, bottom,
    # top: a narrow lane runs between their sweeps, a little over the arrow.
    return Level("Blade corridor", (200, 340), (440, 320), (600, 300), [
        kill(280, CEIL, 760, 220),
        kill(280, 420, 760, FLOOR),
        blade(360, 220, 0, 180),
        blade(520, 420, 60, 180),
        blade(680, 220, 120, 180),
    ])


@level(58)
def sentries():
    # Five red sentries: one sweeps the height of the field, two swing on
    # arches across the middle and two sweep its length, high and low. The
    # window is above the arrow.
    return Level("Sentries", (200, 400), (450, 320), (680, 200), [
        kill(596, 2, 644, 146, role="brick 1"),
        brick(300, 300, 2),
        brick(500, 340, 3),
        brick(143, 150, 4),
        brick(143, 490, 5),
        kill_column(760, CEIL, 270),
        kill_column(760, 370, FLOOR),
    ])


@level(59)
def blade_storm():
    # Four blades turn on a square; the straight way between them ends at
    # a red block.
    return Level("Blade storm", (200, 320), (460, 320), (460, 180), [
        inst("heli", 360, 220),
        inst("heli", 360, 420, angle=90),
        inst("heli", 560, 220, angle=45),
        inst("heli", 560, 420, angle=135),
        kill_column(720, 260, 380),
    ], filled=True)


@level(60)
def finale():
    # Everything once more, on one line: past the jaw at the foot of the
    # first wall, through the window under the cross, off the top bar and
    # through the ghost door.
    return Level("Finale", (200, 470), (400, 330), (760, 160), [
        jaw(300, 520),
        kill_column(330, CEIL, 300),
        kill_column(330, 420, FLOOR),
        circle(330, 300),
        kill_column(680, CEIL, 170),
        magic(680, 194), magic(680, 242),
        kill_column(680, 266, FLOOR),
    ])


# A circle's arc from (0, 0) down through (120, 60) and up to (240, 0).
ARC = [[round(120 + 150 * math.sin(math.radians(a)), 1), round(-90 + 150 * math.cos(math.radians(a)), 1)]
       for a in (-53.13, -40, -26, -13, 0, 13, 26, 40, 53.13)]

PATHS = {
    # Level 56: brick 1 runs it where it lies, from the burst's centre out
    # to the right; the others run it turned, from the same centre.
    "path1": {"closed": False, "points": [[480, 320], [600, 320]]},
    # Level 58: an arch, run forward and turned over.
    "path2": {"closed": False, "points": [[0, 0], [100, -60], [200, 0]]},
    # Level 53: the train's loop, in scene coordinates.
    "path3": {"closed": True, "points": [[400, 200], [560, 200], [560, 440], [400, 440]]},
    # Level 52: a pendulum's arc.
    "path4": {"closed": False, "points": ARC},
}
