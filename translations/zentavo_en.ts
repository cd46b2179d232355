<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="hu">
<context>
    <name>InfoWindow</name>
    <message>
        <source>Program információ</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Zentavo méretezés</source>
        <translation>Zentavo filter design</translation>
    </message>
    <message>
        <source>Free verzió</source>
        <translation>Free edition</translation>
    </message>
    <message>
        <source>Email küldése</source>
        <translation>Send email</translation>
    </message>
    <message>
        <source>Weboldal</source>
        <translation>Web page</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Zentavo méretezés</source>
        <translation>Zentavo filter design</translation>
    </message>
    <message>
        <source>Vége</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>&amp;Grafikon</source>
        <translation>&amp;Graph</translation>
    </message>
    <message>
        <source>Frekvencia</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Alkatrészek</source>
        <translation>Components</translation>
    </message>
    <message>
        <source>R1 (kohm):</source>
        <translation>R1 (kohm):</translation>
    </message>
    <message>
        <source>R2 (kohm):</source>
        <translation>R2 (kohm):</translation>
    </message>
    <message>
        <source>R3 (kohm):</source>
        <translation>R3 (kohm):</translation>
    </message>
    <message>
        <source>C (nF):</source>
        <translation>C (nF):</translation>
    </message>
    <message>
        <source>Frekvencia:</source>
        <translation>Frequency:</translation>
    </message>
    <message>
        <source>Sávszélesség:</source>
        <translation>Bandwidth:</translation>
    </message>
    <message>
        <source>Erősítés:</source>
        <translation>Gain:</translation>
    </message>
    <message>
        <source>Jósági tényező:</source>
        <translation>Q factor:</translation>
    </message>
    <message>
        <source>Alsó f (Hz):</source>
        <translation>Lower f (Hz):</translation>
    </message>
    <message>
        <source>Felső f (Hz):</source>
        <translation>Upper f (Hz):</translation>
    </message>
    <message>
        <source>R1:</source>
        <translation>R1:</translation>
    </message>
    <message>
        <source>R2:</source>
        <translation>R2:</translation>
    </message>
    <message>
        <source>R3:</source>
        <translation>R3:</translation>
    </message>
    <message>
        <source>BE</source>
        <translation>in</translation>
    </message>
    <message>
        <source>KI</source>
        <translation>out</translation>
    </message>
</context>
<context>
    <name>zentavo-calc</name>
    <message>
        <source>Csebisev</source>
        <translation>Chebyshev</translation>
    </message>
    <message>
        <source>Alsó határ</source>
        <translation>Lower edge</translation>
    </message>
    <message>
        <source>Felső határ</source>
        <translation>Upper edge</translation>
    </message>
    <message>
        <source>Középfrekvencia</source>
        <translation>Centre frequency</translation>
    </message>
    <message>
        <source>Sávszélesség</source>
        <translation>Bandwidth</translation>
    </message>
    <message>
        <source>Erősítés</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>Hullámosság</source>
        <translation>Ripple</translation>
    </message>
    <message>
        <source>Frekvencia</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source> (cél)</source>
        <translation> (target)</translation>
    </message>
    <message>
        <source>Jósági tényező</source>
        <translation>Q factor</translation>
    </message>
    <message>
        <source>Ideális R1</source>
        <translation>Ideal R1</translation>
    </message>
    <message>
        <source>Ideális R2</source>
        <translation>Ideal R2</translation>
    </message>
    <message>
        <source>Ideális R3</source>
        <translation>Ideal R3</translation>
    </message>
    <message>
        <source>Szükséges GBW</source>
        <translation>GBW needed</translation>
    </message>
    <message>
        <source>%1. fokozat</source>
        <translation>Stage %1</translation>
    </message>
    <message>
        <source> (a fokozat invertál)</source>
        <translation> (the stage inverts)</translation>
    </message>
    <message>
        <source> ((-1)^%1: mind a %1 fokozat invertál)</source>
        <translation> ((-1)^%1: all %1 stages invert)</translation>
    </message>
    <message>
        <source>, %1 dB hullámosság</source>
        <translation>, %1 dB ripple</translation>
    </message>
    <message>
        <source>Jelleg</source>
        <translation>Shape</translation>
    </message>
    <message>
        <source>Fokozatok</source>
        <translation>Stages</translation>
    </message>
    <message>
        <source>%1 (%2. rendű sáváteresztő)</source>
        <translation>%1 (band-pass of order %2)</translation>
    </message>
    <message>
        <source>Ellenállássor</source>
        <translation>Resistor series</translation>
    </message>
    <message>
        <source>Előjel</source>
        <translation>Sign</translation>
    </message>
    <message>
        <source> (ideális)</source>
        <translation> (ideal)</translation>
    </message>
    <message>
        <source>FL és FH eltérése a tervezett sávszélesség százalékában.</source>
        <translation>FL and FH errors in percent of the designed bandwidth.</translation>
    </message>
    <message>
        <source>Ellenállások tűrése</source>
        <translation>Resistor tolerance</translation>
    </message>
    <message>
        <source>Kondenzátorok tűrése</source>
        <translation>Capacitor tolerance</translation>
    </message>
    <message>
        <source> szórása (99 %)</source>
        <translation> spread (99 %)</translation>
    </message>
    <message>
        <source>Műveleti erősítő GBW</source>
        <translation>Op-amp GBW</translation>
    </message>
    <message>
        <source>Műveleti erősítő nyílthurkú erősítése</source>
        <translation>Op-amp open-loop gain</translation>
    </message>
    <message>
        <source> a műveleti erősítővel</source>
        <translation> with the op-amp</translation>
    </message>
    <message>
        <source>Az egész</source>
        <translation>The whole</translation>
    </message>
    <message>
        <source> a legrosszabb esetben</source>
        <translation> in the worst case</translation>
    </message>
    <message>
        <source>Szükséges nyílthurkú erősítés</source>
        <translation>Open-loop gain needed</translation>
    </message>
    <message>
        <source>Frekvencia:</source>
        <translation>Frequency:</translation>
    </message>
    <message>
        <source>Sávszélesség:</source>
        <translation>Bandwidth:</translation>
    </message>
    <message>
        <source>Erősítés:</source>
        <translation>Gain:</translation>
    </message>
    <message>
        <source>Jósági tényező:</source>
        <translation>Q factor:</translation>
    </message>
    <message>
        <source>Nincs elég gyors műveleti erősítő: 1 %-on belül egyik GBW sem tartja a szűrőt.</source>
        <translation>No op-amp is fast enough: no GBW keeps the filter within 1 %.</translation>
    </message>
</context>
</TS>
