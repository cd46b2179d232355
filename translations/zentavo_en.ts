<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="hu">
<context>
    <name>Analysis</name>
    <message>
        <source>A szűrő értékei kívül esnek az ábrázolható tartományon.</source>
        <translation>The filter&apos;s values lie outside the range that can be plotted.</translation>
    </message>
    <message>
        <source>Az átvitel csak pozitív alkatrészértékekkel számolható.</source>
        <translation>The response needs positive component values.</translation>
    </message>
    <message>
        <source>Ideális erősítővel</source>
        <translation>Ideal op-amp</translation>
    </message>
    <message>
        <source>Ezekből az adatokból nem tervezhető szűrő.</source>
        <translation>No filter can be designed from these values.</translation>
    </message>
    <message>
        <source>A beírt FL … FH (%1 … %2) nem a tervezett sáv: Q·B szerint f0 = %3, a sáv %4 … %5.</source>
        <translation>The typed FL … FH (%1 … %2) is not the designed band: by Q·B, f0 = %3 and the band is %4 … %5.</translation>
    </message>
    <message>
        <source>Ideális terv</source>
        <translation>Ideal design</translation>
    </message>
    <message>
        <source>%1. fokozat</source>
        <translation>Stage %1</translation>
    </message>
    <message>
        <source>Ekkora erősítés nem tervezhető: a(z) %1. fokozatnak legalább 2·Q² erősítés kellene. Elérhető: |erősítés| &lt; %2.</source>
        <translation>So much gain cannot be designed: stage %1 would need a gain of at least 2·Q². Possible: |gain| &lt; %2.</translation>
    </message>
    <message>
        <source>Ezzel a műveleti erősítővel egy alkatrész sem éri el a célt, és ekkora nyílthurkú erősítés mellett semmilyen GBW sem elég.</source>
        <translation>No parts reach the target with this op-amp, and with this open-loop gain no GBW is enough.</translation>
    </message>
    <message>
        <source>Ezzel a műveleti erősítővel egy alkatrész sem éri el a célt; %1 GBW elég volna.</source>
        <translation>No parts reach the target with this op-amp; a GBW of %1 would be enough.</translation>
    </message>
    <message>
        <source>Ezzel a műveleti erősítővel a(z) %1. fokozat egy alkatrésszel sem éri el a célját, és ekkora nyílthurkú erősítés mellett semmilyen GBW sem elég.</source>
        <translation>No parts of stage %1 reach its target with this op-amp, and with this open-loop gain no GBW is enough.</translation>
    </message>
    <message>
        <source>Ezzel a műveleti erősítővel a(z) %1. fokozat egy alkatrésszel sem éri el a célját; %2 GBW elég volna.</source>
        <translation>No parts of stage %1 reach its target with this op-amp; a GBW of %2 would be enough.</translation>
    </message>
    <message>
        <source>Ilyen keskeny sáv nem tervezhető felül- + aluláteresztőként: ezzel a jelleggel FH / FL legalább %1 kell, ez a sáv %2.</source>
        <translation>A band this narrow cannot be built as high-pass + low-pass: with this shape FH / FL must be at least %1, this band is %2.</translation>
    </message>
</context>
<context>
    <name>Captions</name>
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
</context>
<context>
    <name>Figures</name>
    <message>
        <source>Alkatrészek</source>
        <translation>Components</translation>
    </message>
    <message>
        <source>Ideális</source>
        <translation>Ideal</translation>
    </message>
    <message>
        <source>Szabványos</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Beírt</source>
        <translation>Typed</translation>
    </message>
    <message>
        <source>Jellemzők</source>
        <translation>Figures</translation>
    </message>
    <message>
        <source>Cél</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>Ideális erősítővel</source>
        <translation>Ideal op-amp</translation>
    </message>
    <message>
        <source>Eltérés</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Tűrés hatása</source>
        <translation>Tolerance effect</translation>
    </message>
    <message>
        <source>Legrosszabb eset</source>
        <translation>Worst case</translation>
    </message>
    <message>
        <source>Szórás (99 %)</source>
        <translation>Spread (99 %)</translation>
    </message>
    <message>
        <source>Nincs elég gyors műveleti erősítő: 1 %-on belül egyik GBW sem tartja a szűrőt.</source>
        <translation>No op-amp is fast enough: no GBW keeps the filter within 1 %.</translation>
    </message>
    <message>
        <source>A nyílthurkú erősítés korlátoz, nem a GBW: legalább %1 kell.</source>
        <translation>The open-loop gain limits, not the GBW: at least %1 is needed.</translation>
    </message>
    <message>
        <source>Érzékenység</source>
        <translation>Sensitivity</translation>
    </message>
    <message>
        <source>Időben, a műveleti erősítővel</source>
        <translation>In time, with the op-amp</translation>
    </message>
    <message>
        <source>%1. fokozat, %2</source>
        <translation>stage %1, %2</translation>
    </message>
    <message>
        <source>Zaj a kimeneten</source>
        <translation>Noise at the output</translation>
    </message>
    <message>
        <source>Beállási idő (1 %)</source>
        <translation>Settling time (1 %)</translation>
    </message>
    <message>
        <source>Szinuszcsomag felfutási ideje (90 %)</source>
        <translation>Sine burst rise time (90 %)</translation>
    </message>
    <message>
        <source>Csoportkésleltetés a középfrekvencián</source>
        <translation>Group delay at the centre frequency</translation>
    </message>
    <message>
        <source>Csoportkésleltetés ingadozása a sávban</source>
        <translation>Group delay variation in the band</translation>
    </message>
    <message>
        <source>Zaj a sávban</source>
        <translation>Noise in the band</translation>
    </message>
    <message>
        <source>Szélessávú zaj</source>
        <translation>Wideband noise</translation>
    </message>
    <message>
        <source>Jel-zaj viszony</source>
        <translation>Signal-to-noise ratio</translation>
    </message>
    <message>
        <source>Legnagyobb zajforrás a sávban</source>
        <translation>Largest noise source in the band</translation>
    </message>
    <message>
        <source>Frekvencia</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Törésponti frekvencia</source>
        <translation>Corner frequency</translation>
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
        <source>Jósági tényező</source>
        <translation>Q factor</translation>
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
        <source>Hullámosság</source>
        <translation>Ripple</translation>
    </message>
    <message>
        <source>Szükséges GBW</source>
        <translation>GBW needed</translation>
    </message>
    <message>
        <source>Szükséges nyílthurkú erősítés</source>
        <translation>Open-loop gain needed</translation>
    </message>
    <message>
        <source>Csúcserősítés a kimenetén</source>
        <translation>Peak gain at its output</translation>
    </message>
    <message>
        <source>Tartalék a kimenet csúcsáig</source>
        <translation>Headroom to the output&apos;s peak</translation>
    </message>
    <message>
        <source>GBW / szükséges</source>
        <translation>GBW / needed</translation>
    </message>
    <message>
        <source>Kimenet Vref körül</source>
        <translation>Output around Vref</translation>
    </message>
    <message>
        <source>Bemenet</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Táp</source>
        <translation>Supply</translation>
    </message>
    <message>
        <source>Név</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Megfelel</source>
        <translation>Fits</translation>
    </message>
    <message>
        <source>igen</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>nem</source>
        <translation>no</translation>
    </message>
</context>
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
    <name>PageValues</name>
    <message>
        <source>Alsó f</source>
        <translation>Lower f</translation>
    </message>
    <message>
        <source>Felső f</source>
        <translation>Upper f</translation>
    </message>
    <message>
        <source>Erősítés</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>Jósági tényező</source>
        <translation>Q factor</translation>
    </message>
    <message>
        <source>Nincs eredmény: a(z) „%1” mező üres.</source>
        <translation>No result: the “%1” field is empty.</translation>
    </message>
    <message>
        <source>Nincs eredmény: a(z) „%1” mező szövege nem szám (hiba a %2. karakternél).</source>
        <translation>No result: the “%1” field is not a number (error at character %2).</translation>
    </message>
    <message>
        <source>Nincs eredmény: a(z) „%1” mező értéke nulla.</source>
        <translation>No result: the “%1” field is zero.</translation>
    </message>
    <message>
        <source>Nincs eredmény: az alsó és a felső frekvencia egyenlő.</source>
        <translation>No result: the lower and the upper frequency are equal.</translation>
    </message>
    <message>
        <source>Nincs eredmény: |erősítés| ≥ 2·Q², ilyen szűrő nem tervezhető.</source>
        <translation>No result: |gain| ≥ 2·Q², no such filter can be designed.</translation>
    </message>
    <message>
        <source>Nincs eredmény.</source>
        <translation>No result.</translation>
    </message>
    <message>
        <source>Nincs eredmény: %1</source>
        <translation>No result: %1</translation>
    </message>
</context>
<context>
    <name>PartWarning</name>
    <message>
        <source>%1 = %2: nem kapható ellenállás (%3 … %4)</source>
        <translation>%1 = %2: no such resistor is sold (%3 … %4)</translation>
    </message>
    <message>
        <source>%1 = %2: nem kapható kondenzátor (%3 … %4)</source>
        <translation>%1 = %2: no such capacitor is sold (%3 … %4)</translation>
    </message>
    <message>
        <source>%1. fokozat: %2</source>
        <translation>Stage %1: %2</translation>
    </message>
</context>
<context>
    <name>ResponseWindowHost</name>
    <message>
        <source>Az „Átvitel” ablak nem nyitható meg: a programmal telepített modulja hiányzik vagy sérült. Telepítse újra a programot.

Részletek:</source>
        <translation>The “Response” window cannot be opened: its module, installed with the program, is missing or damaged. Please reinstall the program.

Details:</translation>
    </message>
</context>
<context>
    <name>SafeWrite</name>
    <message>
        <source>megtelt a lemez</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>a fájlrendszer csak olvasható</source>
        <translation>the file system is read-only</translation>
    </message>
    <message>
        <source>nincs írási jog a mappához</source>
        <translation>no permission to write to the folder</translation>
    </message>
    <message>
        <source>a mappa nem létezik</source>
        <translation>the folder does not exist</translation>
    </message>
    <message>
        <source>túl hosszú a fájlnév</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>a fájl írásvédett</source>
        <translation>the file is write-protected</translation>
    </message>
    <message>
        <source>ismeretlen hiba (%1)</source>
        <translation>unknown error (%1)</translation>
    </message>
    <message>
        <source>ilyen nevű mappa van</source>
        <translation>a folder has that name</translation>
    </message>
</context>
<context>
    <name>zentavo-calc</name>
    <message>
        <source>Csebisev</source>
        <translation>Chebyshev</translation>
    </message>
    <message>
        <source>Középfrekvencia</source>
        <translation>Centre frequency</translation>
    </message>
    <message>
        <source> (cél)</source>
        <translation> (target)</translation>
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
        <source>Nincs elég gyors műveleti erősítő: 1 %-on belül egyik GBW sem tartja a szűrőt.</source>
        <translation>No op-amp is fast enough: no GBW keeps the filter within 1 %.</translation>
    </message>
    <message>
        <source>Érzékenység, S = d ln(jellemző) / d ln(alkatrész); * a legnagyobb:</source>
        <translation>Sensitivity, S = d ln(figure) / d ln(part); * the largest:</translation>
    </message>
    <message>
        <source>Szükséges jelváltozási sebesség</source>
        <translation>Slew rate needed</translation>
    </message>
    <message>
        <source>Sorrend (helyük f0 szerint)</source>
        <translation>Order (rank by f0)</translation>
    </message>
    <message>
        <source>Hőmérséklet</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Műveleti erősítő feszültségzaja</source>
        <translation>Op-amp voltage noise</translation>
    </message>
    <message>
        <source>Műveleti erősítő áramzaja</source>
        <translation>Op-amp current noise</translation>
    </message>
    <message>
        <source>Kimeneti zajsűrűség fm-en</source>
        <translation>Output noise density at fm</translation>
    </message>
    <message>
        <source>%1. fokozat, %2</source>
        <translation>Stage %1, %2</translation>
    </message>
    <message>
        <source>Legnagyobb zajforrás a sávban</source>
        <translation>Largest noise source in the band</translation>
    </message>
    <message>
        <source>Bemenetre vonatkoztatott zajsűrűség fm-en</source>
        <translation>Input-referred noise density at fm</translation>
    </message>
    <message>
        <source>Teljes kivezérlés</source>
        <translation>Full scale</translation>
    </message>
    <message>
        <source>Az ellenállások zaja minden frekvencián, ideális műveleti erősítővel</source>
        <translation>Resistor noise over all frequencies, ideal op-amp</translation>
    </message>
    <message>
        <source>Az ideális alkatrészek a műveleti erősítőhöz tervezve.</source>
        <translation>The ideal parts are designed for the op-amp.</translation>
    </message>
    <message>
        <source>Név</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Tápfeszültség</source>
        <translation>Supply</translation>
    </message>
    <message>
        <source>Kimenet a sínektől</source>
        <translation>Output from the rails</translation>
    </message>
    <message>
        <source>Bemenet a sínektől</source>
        <translation>Input from the rails</translation>
    </message>
    <message>
        <source>Forrás</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>A sínektől: V− felől / V+ felől, a kimenet zárójelben írt terhelésen; negatív: a sínen túl.</source>
        <translation>From the rails: from V− / from V+, the output at the load in brackets; negative: beyond the rail.</translation>
    </message>
    <message>
        <source>* a felhasználó alkatrésze (%1)</source>
        <translation>* the user&apos;s part (%1)</translation>
    </message>
    <message>
        <source>** a felhasználó alkatrésze a beépített helyett (%1)</source>
        <translation>** the user&apos;s part in place of the built-in one (%1)</translation>
    </message>
    <message>
        <source>BE</source>
        <translation>in</translation>
    </message>
    <message>
        <source>KI</source>
        <translation>out</translation>
    </message>
    <message>
        <source>Csúcsfeszültség a kimenetén</source>
        <translation>Peak voltage at its output</translation>
    </message>
    <message>
        <source>Tartalék a kivezérlésig</source>
        <translation>Headroom to the swing</translation>
    </message>
    <message>
        <source>Csúcsfeszültség a kimeneten</source>
        <translation>Peak voltage at the output</translation>
    </message>
    <message>
        <source>Műveleti erősítő</source>
        <translation>Op-amp</translation>
    </message>
    <message>
        <source>A katalógus nem adja meg, alapértéken: %1</source>
        <translation>Not in the catalogue, at the default: %1</translation>
    </message>
    <message>
        <source>Figyelem: a %1 táp kívül esik a műveleti erősítő tartományán (%2).</source>
        <translation>Warning: the supply of %1 lies outside the op-amp&apos;s range (%2).</translation>
    </message>
    <message>
        <source>Figyelem: Vref (%1) kívül esik a bemenet tartományán (%2).</source>
        <translation>Warning: Vref (%1) lies outside the input range (%2).</translation>
    </message>
    <message>
        <source>Figyelem: a kimenet (%1) nem éri el Vref-et (%2): nem vezérelhető ki.</source>
        <translation>Warning: the output (%1) does not reach Vref (%2): it cannot swing.</translation>
    </message>
    <message>
        <source> (a sínek: a kivezérelhetőség nem ismert)</source>
        <translation> (the rails: the swing is not known)</translation>
    </message>
    <message>
        <source>A kimenet tartománya</source>
        <translation>Output range</translation>
    </message>
    <message>
        <source>A bemenet tartománya</source>
        <translation>Input range</translation>
    </message>
    <message>
        <source>szükséges</source>
        <translation>needed</translation>
    </message>
    <message>
        <source>Műveleti erősítők a katalógusból</source>
        <translation>Op-amps from the catalogue</translation>
    </message>
    <message>
        <source>✓ megfelel, ✗ nem felel meg, ? a katalógus nem adja meg. A GBW-igény az alkatrész saját A0-jával; a kimenet: a legnagyobb csomópont csúcsa %1 rms kimenetnél a Vref körüli tartományhoz; a bemenet: Vref a közös módusú tartományban.</source>
        <translation>✓ fits, ✗ does not fit, ? not in the catalogue. The GBW needed is with the part&apos;s own A0; output: the largest node&apos;s peak at %1 rms output against the range around Vref; input: Vref within the common-mode range.</translation>
    </message>
    <message>
        <source>Zaj: a jel-zaj viszony (teljes kivezérlés a sáv zajához, az alkatrész en és in zajával) legalább a kért %1.</source>
        <translation>Noise: the signal-to-noise ratio (full scale over the band&apos;s noise, with the part&apos;s en and in) is at least the %1 asked for.</translation>
    </message>
    <message>
        <source>Zaj: nincs követelmény (--snr DB); a jel-zaj viszony az alkatrész en és in zajával.</source>
        <translation>Noise: no requirement (--snr DB); the signal-to-noise ratio with the part&apos;s en and in.</translation>
    </message>
    <message>
        <source>Táp nélkül (--supply) a kimenet, a bemenet és a táp nincs vizsgálva.</source>
        <translation>Without a supply (--supply) the output, the input and the supply are not checked.</translation>
    </message>
    <message>
        <source>* a katalógus nem adja meg minden adatát: a csúcsokhoz, a jelváltozáshoz és a zajhoz a hiányzók alapértéken.</source>
        <translation>* not every figure is in the catalogue: the node peaks, the slew and the noise take the missing ones at the defaults.</translation>
    </message>
    <message>
        <source>Felépítés</source>
        <translation>Structure</translation>
    </message>
    <message>
        <source>felüláteresztő, majd aluláteresztő (hp-lp)</source>
        <translation>a high-pass, then a low-pass (hp-lp)</translation>
    </message>
    <message>
        <source>Kondenzátorsor</source>
        <translation>Capacitor series</translation>
    </message>
    <message>
        <source>Netlista</source>
        <translation>Netlist</translation>
    </message>
    <message>
        <source>sáváteresztő</source>
        <translation>band-pass</translation>
    </message>
    <message>
        <source>aluláteresztő</source>
        <translation>low-pass</translation>
    </message>
    <message>
        <source>felüláteresztő</source>
        <translation>high-pass</translation>
    </message>
    <message>
        <source>Fajta</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>%1 (%2. rendű)</source>
        <translation>%1 (order %2)</translation>
    </message>
    <message>
        <source>Ideális %1</source>
        <translation>Ideal %1</translation>
    </message>
    <message>
        <source>Időbeli jellemzők</source>
        <translation>Time figures</translation>
    </message>
    <message>
        <source>csak sáváteresztőnek vannak, ez %1</source>
        <translation>a band-pass&apos;s only; this is a %1</translation>
    </message>
</context>
<context>
    <name>zentavo::response::CascadeSection</name>
    <message>
        <source>Csebisev</source>
        <translation>Chebyshev</translation>
    </message>
    <message>
        <source>Kaszkád</source>
        <translation>Cascade</translation>
    </message>
    <message>
        <source>F&amp;okozatok:</source>
        <translation>&amp;Stages:</translation>
    </message>
    <message>
        <source>&amp;Jelleg:</source>
        <translation>S&amp;hape:</translation>
    </message>
    <message>
        <source>&amp;Hullámosság:</source>
        <translation>R&amp;ipple:</translation>
    </message>
    <message>
        <source>Egy fokozat kijelölve az „Átvisz” a Frekvencia lapra viszi.</source>
        <translation>“Transfer” puts the selected stage on the Frequency page.</translation>
    </message>
    <message>
        <source>Az egész</source>
        <translation>Whole</translation>
    </message>
    <message>
        <source>Cél</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>Eltérés</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>FL és FH eltérése a tervezett sávszélesség százalékában.</source>
        <translation>The error of FL and FH in per cent of the designed bandwidth.</translation>
    </message>
    <message>
        <source>Tűrés hatása</source>
        <translation>Tolerance effect</translation>
    </message>
    <message>
        <source>Szórás (99 %)</source>
        <translation>Spread (99 %)</translation>
    </message>
    <message>
        <source>f0 eltérése</source>
        <translation>f0 error</translation>
    </message>
    <message>
        <source>Q eltérése</source>
        <translation>Q error</translation>
    </message>
    <message>
        <source>Erősítés eltérése</source>
        <translation>Gain error</translation>
    </message>
    <message>
        <source>R1 ideális</source>
        <translation>R1 ideal</translation>
    </message>
    <message>
        <source>R2 ideális</source>
        <translation>R2 ideal</translation>
    </message>
    <message>
        <source>R3 ideális</source>
        <translation>R3 ideal</translation>
    </message>
    <message>
        <source>Nincs elég gyors műveleti erősítő: 1 %-on belül egyik GBW sem tartja a szűrőt.</source>
        <translation>No op-amp is fast enough: no GBW keeps the filter within 1 %.</translation>
    </message>
    <message>
        <source>Fokozatonként választott alkatrészek; a közös választás és a szórás számítása folyik…</source>
        <translation>Parts chosen stage by stage; the joint choice and the spread are being computed…</translation>
    </message>
    <message>
        <source>Együtt választott alkatrészek, mind a %1 változat közül.</source>
        <translation>Parts chosen together, from all %1 combinations.</translation>
    </message>
    <message>
        <source>Együtt választott alkatrészek, %1 változat vizsgálatával.</source>
        <translation>Parts chosen together, after trying %1 combinations.</translation>
    </message>
    <message>
        <source>A nyílthurkú erősítés korlátoz, nem a GBW: nagyobb A0 kell.</source>
        <translation>The open-loop gain limits, not the GBW: a larger A0 is needed.</translation>
    </message>
    <message>
        <source>A lap Q mezője csak egy fokozatnál számít; több fokozatnál a jelleg adja a fokozatok jósági tényezőjét.</source>
        <translation>The page&apos;s Q field counts for one stage only; with more stages the shape sets each stage&apos;s Q.</translation>
    </message>
    <message>
        <source>Sorrend a ta&amp;rtalékért</source>
        <translation>&amp;Order for headroom</translation>
    </message>
    <message>
        <source>A fokozatok abban a sorrendben, amelyben a belső csomópontok a legkevésbé csúcsosodnak a kimenet fölé; különben f0 szerint növekvőben.</source>
        <translation>The stages in the order whose inner nodes peak least above the output; otherwise in ascending f0.</translation>
    </message>
    <message>
        <source>Ez a fokozat a kimenet előtt vág: kimenete a kimenetnél magasabban csúcsosodik.</source>
        <translation>This stage clips before the output does: its output peaks higher than the output.</translation>
    </message>
    <message>
        <source>a B %1-a</source>
        <translation>%1 of B</translation>
    </message>
    <message>
        <source>automatikus</source>
        <translation>auto</translation>
    </message>
    <message>
        <source>elhangolt sáváteresztők</source>
        <translation>staggered band-passes</translation>
    </message>
    <message>
        <source>felül- + aluláteresztő</source>
        <translation>high-pass + low-pass</translation>
    </message>
    <message>
        <source>MFB sáváteresztő</source>
        <translation>MFB band-pass</translation>
    </message>
    <message>
        <source>MFB aluláteresztő</source>
        <translation>MFB low-pass</translation>
    </message>
    <message>
        <source>MFB felüláteresztő</source>
        <translation>MFB high-pass</translation>
    </message>
    <message>
        <source>elsőrendű aluláteresztő</source>
        <translation>first-order low-pass</translation>
    </message>
    <message>
        <source>elsőrendű felüláteresztő</source>
        <translation>first-order high-pass</translation>
    </message>
    <message>
        <source>Automatikus: egy oktávnál szélesebb sáv (FH &gt; 2·FL) felül- és aluláteresztővel, keskenyebb elhangolt sáváteresztőkkel; ha az egyik forma nem tervezhető, a másik.</source>
        <translation>Auto: a band wider than an octave (FH &gt; 2·FL) as a high-pass and a low-pass, a narrower one as staggered band-passes; where one form cannot be built, the other.</translation>
    </message>
    <message>
        <source>A felül- + aluláteresztő forma választott kondenzátorai ebből a sorból; a C mező értéke marad.</source>
        <translation>The capacitors the high-pass + low-pass form chooses come from this series; the C field&apos;s value stays.</translation>
    </message>
    <message>
        <source>Felé&amp;pítés:</source>
        <translation>For&amp;m:</translation>
    </message>
    <message>
        <source>Fajta</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Alkatrészek (R: %1, C: %2)</source>
        <translation>Parts (R: %1, C: %2)</translation>
    </message>
    <message>
        <source>Ideális alkatrészek</source>
        <translation>Ideal parts</translation>
    </message>
    <message>
        <source>Kimenetének csúcsa</source>
        <translation>Output peak</translation>
    </message>
    <message>
        <source>Tartalék</source>
        <translation>Headroom</translation>
    </message>
</context>
<context>
    <name>zentavo::response::NumberBox</name>
    <message>
        <source>„%1” kívül esik a tartományon (%2 … %3); maradt: %4.</source>
        <translation>“%1” is outside the range (%2 … %3); kept: %4.</translation>
    </message>
    <message>
        <source>„%1” nem olvasható számként; maradt: %2.</source>
        <translation>“%1” is not a number this field reads; kept: %2.</translation>
    </message>
</context>
<context>
    <name>zentavo::response::OpAmpChooser</name>
    <message>
        <source>egyéni</source>
        <translation>custom</translation>
    </message>
    <message>
        <source>%1 (saját)</source>
        <translation>%1 (yours)</translation>
    </message>
    <message>
        <source>nagyobb 1 MiB-nál</source>
        <translation>larger than 1 MiB</translation>
    </message>
    <message>
        <source>Egy katalógusbeli típus kitölti a GBW, A0, en és in mezőt; egy mező átírása után újra „egyéni”. A saját típusok a beállítások mellett, az opamps.tsv fájlban.</source>
        <translation>A part from the catalogue fills in the GBW, A0, en and in fields; editing one makes it “custom” again. Your own parts go in opamps.tsv beside the settings.</translation>
    </message>
    <message>
        <source>A katalógusból hiányzik, a mező értéke maradt: %1</source>
        <translation>Not in the catalogue, the field keeps its value: %1</translation>
    </message>
    <message>
        <source>A saját katalógus nem olvasható: %1</source>
        <translation>Your catalogue cannot be read: %1</translation>
    </message>
</context>
<context>
    <name>zentavo::response::OpAmpFitTable</name>
    <message>
        <source>✓ megfelel, ✗ nem felel meg, ? a katalógus nem adja meg. A GBW-igény az alkatrész saját A0-jával; * a katalógus nem adja meg minden adatát: a hiányzók alapértéken.</source>
        <translation>✓ fits, ✗ does not fit, ? not in the catalogue. The GBW needed is with the part&apos;s own A0; * not every figure is in the catalogue: the missing ones at the defaults.</translation>
    </message>
</context>
<context>
    <name>zentavo::response::ResponsePlot</name>
    <message>
        <source>−3 dB sáv</source>
        <translation>−3 dB band</translation>
    </message>
    <message>
        <source>tervezett sáv</source>
        <translation>designed band</translation>
    </message>
    <message>
        <source>Frekvencia: %1, erősítés: %2</source>
        <translation>Frequency: %1, gain: %2</translation>
    </message>
    <message>
        <source>&amp;Nagyítás	+</source>
        <translation>Zoom &amp;in	+</translation>
    </message>
    <message>
        <source>&amp;Kicsinyítés	−</source>
        <translation>Zoom &amp;out	−</translation>
    </message>
    <message>
        <source>&amp;Teljes nézet	Home</source>
        <translation>&amp;Full view	Home</translation>
    </message>
    <message>
        <source>Frekvencia (%1)</source>
        <translation>Frequency (%1)</translation>
    </message>
    <message>
        <source>Erősítés (%1)</source>
        <translation>Gain (%1)</translation>
    </message>
    <message>
        <source>Fázis (%1)</source>
        <translation>Phase (%1)</translation>
    </message>
    <message>
        <source>Frekvencia: %1, fázis: %2</source>
        <translation>Frequency: %1, phase: %2</translation>
    </message>
    <message>
        <source>Fokozatok (halvány)</source>
        <translation>Stages (pale)</translation>
    </message>
    <message>
        <source>Megvalósult sáv</source>
        <translation>Band built</translation>
    </message>
    <message>
        <source>Cél: FL … FH</source>
        <translation>Target: FL … FH</translation>
    </message>
    <message>
        <source>Szinusz fm = %1 frekvencián</source>
        <translation>Sine at fm = %1</translation>
    </message>
    <message>
        <source>Egységugrásra</source>
        <translation>Unit step</translation>
    </message>
    <message>
        <source>Csoportkésleltetés (%1)</source>
        <translation>Group delay (%1)</translation>
    </message>
    <message>
        <source>Frekvencia: %1, késleltetés: %2</source>
        <translation>Frequency: %1, delay: %2</translation>
    </message>
    <message>
        <source>Idő (%1)</source>
        <translation>Time (%1)</translation>
    </message>
    <message>
        <source>Kimenet (%1)</source>
        <translation>Output (%1)</translation>
    </message>
    <message>
        <source>Idő: %1, kimenet: %2</source>
        <translation>Time: %1, output: %2</translation>
    </message>
    <message>
        <source>Összesen</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Kimeneti zajsűrűség (%1)</source>
        <translation>Output noise density (%1)</translation>
    </message>
    <message>
        <source>Frekvencia: %1, zajsűrűség: %2</source>
        <translation>Frequency: %1, noise density: %2</translation>
    </message>
</context>
<context>
    <name>zentavo::response::SchematicView</name>
    <message>
        <source>%1. fokozat</source>
        <translation>Stage %1</translation>
    </message>
</context>
<context>
    <name>zentavo::response::Window</name>
    <message>
        <source>Átvitel</source>
        <translation>Response</translation>
    </message>
    <message>
        <source>Bemenetek</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>&amp;Sor:</source>
        <translation>S&amp;eries:</translation>
    </message>
    <message>
        <source>&amp;Ellenállások tűrése:</source>
        <translation>&amp;Resistor tolerance:</translation>
    </message>
    <message>
        <source>&amp;Kondenzátorok tűrése:</source>
        <translation>&amp;Capacitor tolerance:</translation>
    </message>
    <message>
        <source>Műveleti erősítő &amp;GBW:</source>
        <translation>Op-amp &amp;GBW:</translation>
    </message>
    <message>
        <source>Át&amp;visz</source>
        <translation>&amp;Transfer</translation>
    </message>
    <message>
        <source>A szabványos R1, R2, R3 és C a Frekvencia lapra, ahol a lap szabályai szerint elemezhető.</source>
        <translation>Puts the standard R1, R2, R3 and C on the Frequency page, to be analysed by that page&apos;s rules.</translation>
    </message>
    <message>
        <source>&amp;Mentés</source>
        <translation>Sa&amp;ve</translation>
    </message>
    <message>
        <source>Ábra (&amp;PNG)…</source>
        <translation>Plot (&amp;PNG)…</translation>
    </message>
    <message>
        <source>PNG kép (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>Ábra (&amp;SVG)…</source>
        <translation>Plot (&amp;SVG)…</translation>
    </message>
    <message>
        <source>SVG rajz (*.svg)</source>
        <translation>SVG drawing (*.svg)</translation>
    </message>
    <message>
        <source>Átvitel (&amp;CSV)…</source>
        <translation>Response (&amp;CSV)…</translation>
    </message>
    <message>
        <source>CSV táblázat (*.csv)</source>
        <translation>CSV table (*.csv)</translation>
    </message>
    <message>
        <source>Kapcsolás (&amp;ngspice)…</source>
        <translation>Circuit (&amp;ngspice)…</translation>
    </message>
    <message>
        <source>ngspice kapcsolás (*.cir)</source>
        <translation>ngspice circuit (*.cir)</translation>
    </message>
    <message>
        <source>nincs ábrázolható szűrő</source>
        <translation>there is no filter to plot</translation>
    </message>
    <message>
        <source>a kép nem készült el</source>
        <translation>the picture could not be made</translation>
    </message>
    <message>
        <source>&amp;A0 (nyílthurkú erősítés):</source>
        <translation>&amp;A0 (open-loop gain):</translation>
    </message>
    <message>
        <source>Tervezés a műve&amp;leti erősítőhöz</source>
        <translation>&amp;Design for the op-amp</translation>
    </message>
    <message>
        <source>Erősítés</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>Fázis</source>
        <translation>Phase</translation>
    </message>
    <message>
        <source>Á&amp;bra:</source>
        <translation>&amp;Plot:</translation>
    </message>
    <message>
        <source>Nem sikerült menteni: %1
Oka: %2. Ha volt már ilyen nevű fájl, az változatlan maradt.</source>
        <translation>Could not save %1
Reason: %2. Any earlier file of that name is left as it was.</translation>
    </message>
    <message>
        <source>Csoportkésleltetés</source>
        <translation>Group delay</translation>
    </message>
    <message>
        <source>Ugrásválasz</source>
        <translation>Step response</translation>
    </message>
    <message>
        <source>Jellemzők</source>
        <translation>Figures</translation>
    </message>
    <message>
        <source>Zaj, idő, érzékenység</source>
        <translation>Noise, time, sensitivity</translation>
    </message>
    <message>
        <source>Zaj</source>
        <translation>Noise</translation>
    </message>
    <message>
        <source>Zaj&amp;feszültség (en):</source>
        <translation>Voltage &amp;noise (en):</translation>
    </message>
    <message>
        <source>&amp;Zajáram (in):</source>
        <translation>C&amp;urrent noise (in):</translation>
    </message>
    <message>
        <source>&amp;Teljes kivezérlés (rms):</source>
        <translation>&amp;Full scale (rms):</translation>
    </message>
    <message>
        <source>Az ideális R1, R2, R3 úgy, hogy a szűrő ezzel a műveleti erősítővel érje el a célt; a szabványos értékek is ehhez igazodnak.</source>
        <translation>The ideal R1, R2, R3 such that the filter meets its target with this op-amp; the standard values are chosen for it too.</translation>
    </message>
    <message>
        <source>&amp;Kapcsolási rajz (SVG)…</source>
        <translation>Sche&amp;matic (SVG)…</translation>
    </message>
    <message>
        <source>Kapcsolási &amp;rajz (PNG)…</source>
        <translation>Sc&amp;hematic (PNG)…</translation>
    </message>
    <message>
        <source>Kapcsolási rajz</source>
        <translation>Schematic</translation>
    </message>
    <message>
        <source>Nem sikerült menteni a beállításokat: %1
Oka: %2.</source>
        <translation>Could not save the settings to %1
Reason: %2.</translation>
    </message>
    <message>
        <source>Műveleti erősítő típ&amp;usa:</source>
        <translation>Op-amp t&amp;ype:</translation>
    </message>
    <message>
        <source>Műveleti erősítők</source>
        <translation>Op-amps</translation>
    </message>
</context>
</TS>
