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
</TS>
