<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="bg_BG">
<context>
    <name>AlbumCheck</name>
    <message>
        <source>null</source>
        <translation>null</translation>
    </message>
    <message>
        <source>true/false</source>
        <translation>true/false</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>число</translation>
    </message>
    <message>
        <source>a string</source>
        <translation>текст</translation>
    </message>
    <message>
        <source>an array</source>
        <translation>масив</translation>
    </message>
    <message>
        <source>an object</source>
        <translation>обект</translation>
    </message>
    <message>
        <source>nothing</source>
        <translation>нищо</translation>
    </message>
    <message>
        <source>%1:%2:%3: invalid JSON: %4</source>
        <translation>%1:%2:%3: грешка в JSON: %4</translation>
    </message>
    <message>
        <source>expected an object, found an array</source>
        <translation>очаква се обект, а има масив</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is given twice (lines %2 and %3); the second would silently replace the first</source>
        <translation>„%1“ е зададен два пъти (редове %2 и %3); вторият тихо би заменил първия</translation>
    </message>
    <message>
        <source>no questions; at least one is needed</source>
        <translation>няма въпроси; нужен е поне един</translation>
    </message>
    <message>
        <source>top level</source>
        <translation>най-горното ниво</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>липсва</translation>
    </message>
    <message>
        <source>unknown key &quot;%1&quot;; the keys here are %2</source>
        <translation>непознат ключ „%1“; ключовете тук са %2</translation>
    </message>
    <message>
        <source>unknown key &quot;%1&quot;; did you mean &quot;%2&quot;?</source>
        <translation>непознат ключ „%1“; може би „%2“?</translation>
    </message>
    <message>
        <source>expected a string, found %1</source>
        <translation>очаква се текст, а има %1</translation>
    </message>
    <message>
        <source>expected an array, found %1</source>
        <translation>очаква се масив, а има %1</translation>
    </message>
    <message>
        <source>expected an object, found %1</source>
        <translation>очаква се обект, а има %1</translation>
    </message>
    <message>
        <source>no participants; at least one is needed</source>
        <translation>няма участници; нужен е поне един</translation>
    </message>
    <message>
        <source>%1, but there is %2</source>
        <translation>%1, а има %2</translation>
    </message>
    <message>
        <source>%1, but there are %2</source>
        <translation>%1, а има %2</translation>
    </message>
    <message>
        <source>%1 answer</source>
        <translation>%1 отговор</translation>
    </message>
    <message>
        <source>%1 answers</source>
        <translation>%1 отговора</translation>
    </message>
    <message>
        <source>%1 question</source>
        <translation>%1 въпрос</translation>
    </message>
    <message>
        <source>%1 questions</source>
        <translation>%1 въпроса</translation>
    </message>
    <message>
        <source>%1, expected %2 (red, green, blue)</source>
        <translation>%1, а трябва да са %2 (червено, зелено, синьо)</translation>
    </message>
    <message>
        <source>%1 component</source>
        <translation>%1 компонент</translation>
    </message>
    <message>
        <source>%1 components</source>
        <translation>%1 компонента</translation>
    </message>
    <message>
        <source>expected a whole number from 0 to 255, found %1</source>
        <translation>очаква се цяло число от 0 до 255, а има %1</translation>
    </message>
    <message>
        <source>%1 is not a whole number</source>
        <translation>%1 не е цяло число</translation>
    </message>
    <message>
        <source>%1 is outside 0..255</source>
        <translation>%1 е извън 0..255</translation>
    </message>
    <message>
        <source>no years; at least one is needed</source>
        <translation>няма години; нужна е поне една</translation>
    </message>
    <message>
        <source>%1 years, but the archive menu has room for at most %2</source>
        <translation>%1 години, а в менюто на архива се побират най-много %2</translation>
    </message>
    <message>
        <source>no photos; a year needs at least one</source>
        <translation>няма снимки; всяка година трябва да има поне една</translation>
    </message>
    <message>
        <source>%1 is absolute; pictures are named relative to the album folder</source>
        <translation>%1 е пълен път; картините се посочват спрямо папката на албума</translation>
    </message>
    <message>
        <source>%1 contains &quot;..&quot;; pictures must stay inside the album folder</source>
        <translation>%1 съдържа „..“; картините трябва да са вътре в папката на албума</translation>
    </message>
    <message>
        <source>%1 contains &quot;\&quot;; separate folders with &quot;/&quot;</source>
        <translation>%1 съдържа „\“; разделяйте папките с „/“</translation>
    </message>
    <message>
        <source>%1: warning: %2 is not used by any entry</source>
        <translation>%1: предупреждение: %2 не се използва никъде в албума</translation>
    </message>
    <message>
        <source>%1: cannot be read: %2</source>
        <translation>%1: файлът не може да се прочете: %2</translation>
    </message>
    <message>
        <source>%1 questions, more than the %2 an album may have</source>
        <translation>%1 въпроса, повече от %2, колкото може да има един албум</translation>
    </message>
    <message>
        <source>%1 participants, more than the %2 an album may have</source>
        <translation>%1 участници, повече от %2, колкото може да има един албум</translation>
    </message>
    <message>
        <source>%1 leads outside the album folder, to %2; put the picture itself in the album folder</source>
        <translation>%1 води извън папката на албума, до %2; сложете самата картина в папката на албума</translation>
    </message>
    <message>
        <source>%1: %2 MB, more than the %3 MB an album may have</source>
        <translation>%1: %2 MB, повече от %3 MB, колкото може да заема един албум</translation>
    </message>
</context>
<context>
    <name>AlbumImport</name>
    <message>
        <source>%1: no such folder</source>
        <translation>%1: няма такава папка</translation>
    </message>
    <message>
        <source>--web-address: empty; the window&apos;s title needs one</source>
        <translation>--web-address: празно; заглавието на прозореца се нуждае от уеб адрес</translation>
    </message>
    <message>
        <source>%1 classmate</source>
        <translation>%1 съученик</translation>
    </message>
    <message>
        <source>%1 classmates</source>
        <translation>%1 съученици</translation>
    </message>
    <message>
        <source>%1 question</source>
        <translation>%1 въпрос</translation>
    </message>
    <message>
        <source>%1 questions</source>
        <translation>%1 въпроса</translation>
    </message>
    <message>
        <source>%1 school year</source>
        <translation>%1 учебна година</translation>
    </message>
    <message>
        <source>%1 school years</source>
        <translation>%1 учебни години</translation>
    </message>
    <message>
        <source>%1 photo</source>
        <translation>%1 снимка</translation>
    </message>
    <message>
        <source>%1 photos</source>
        <translation>%1 снимки</translation>
    </message>
    <message>
        <source>row %1 column %2</source>
        <translation>ред %1, колона %2</translation>
    </message>
    <message>
        <source>%1: warning: &quot;?&quot; where characters seem lost (%2): the file was saved as Windows-1251, which has no emoji and few letters beyond Cyrillic and Latin, and the spreadsheet wrote &quot;?&quot; for each; save it again as &quot;CSV UTF-8&quot; and import again</source>
        <translation>%1: предупреждение: „?“ там, където изглежда, че има изгубени знаци (%2): файлът е записан в Windows-1251, където няма емоджи и почти няма букви освен кирилица и латиница, и таблицата е записала „?“ вместо всеки от тях; запишете файла отново като „CSV UTF-8“ и повторете импорта</translation>
    </message>
    <message>
        <source>A favourite colour is written as &quot;R, G, B&quot; (e.g. &quot;0, 153, 0&quot;), as &quot;#RRGGBB&quot; (e.g. &quot;#009900&quot;), as an English colour name (e.g. &quot;green&quot;, &quot;light blue&quot;) or as one of these Bulgarian colours, in any form (червен, червена, червено, червени): %1.</source>
        <translation>Любимият цвят се пише като „R, G, B“ (напр. „0, 153, 0“), като „#RRGGBB“ (напр. „#009900“), като име на цвят на английски (напр. „green“, „light blue“) или като един от тези цветове на български, в която и да е форма (червен, червена, червено, червени): %1.</translation>
    </message>
    <message>
        <source>no colour given; write it as the list below says</source>
        <translation>не е посочен цвят; напишете го, както е указано в списъка по-долу</translation>
    </message>
    <message>
        <source>unknown colour &quot;%1&quot;; write it as the list below says</source>
        <translation>непознат цвят „%1“; напишете го, както е указано в списъка по-долу</translation>
    </message>
    <message>
        <source>%1: line %2</source>
        <translation>%1: ред %2</translation>
    </message>
    <message>
        <source>the name has %1 characters, more than the menu has room for; rename the file to at most %2 characters (the extension aside), e.g. &quot;%3&quot;</source>
        <translation>името има %1 знака, повече, отколкото се побират в менюто; преименувайте файла на най-много %2 знака (без разширението), например „%3“</translation>
    </message>
    <message>
        <source>the name has %1 characters, more than the menu has room for; rename the folder to at most %2 characters, e.g. &quot;%3&quot;</source>
        <translation>името има %1 знака, повече, отколкото се побират в менюто; преименувайте папката на най-много %2 знака, например „%3“</translation>
    </message>
    <message>
        <source>%1 characters, more than the menu has room for; shorten it to at most %2, e.g. &quot;%3&quot;</source>
        <translation>%1 знака, повече, отколкото се побират в менюто; съкратете го до най-много %2, например „%3“</translation>
    </message>
    <message>
        <source>in the name: %1</source>
        <translation>в името: %1</translation>
    </message>
    <message>
        <source>%1, the sheet %2</source>
        <translation>%1, листът %2</translation>
    </message>
    <message>
        <source>%1 read as %2, %3-separated</source>
        <translation>%1 е прочетен като %2, разделител: %3</translation>
    </message>
    <message>
        <source>%1: %2, %3, %4 with %5 (%6)</source>
        <translation>%1: %2, %3, %4 с %5 (%6)</translation>
    </message>
    <message>
        <source>%1; sample photos for %2, favourite-hero pictures for %3</source>
        <translation>%1; снимки за %2, картинки на любим герой за %3</translation>
    </message>
    <message>
        <source>%1 by name</source>
        <translation>%1 по име</translation>
    </message>
    <message>
        <source>%1 by number</source>
        <translation>%1 по номер</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 от %2</translation>
    </message>
    <message>
        <source>%1: warning: no %2 for %3; the album shows a plain drawn figure in its place, described as &quot;%4&quot; (to show one, add %1/%5.jpg, or .png, ...)</source>
        <translation>%1: предупреждение: няма %2 за %3; на нейно място албумът показва проста рисувана фигура с описание „%4“ (за да има истинска, добавете %1/%5.jpg или .png, ...)</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>предупреждение: %1</translation>
    </message>
    <message>
        <source>%1: warning: %2</source>
        <translation>%1: предупреждение: %2</translation>
    </message>
    <message>
        <source>%1 MB, more than the %2 MB the import reads; is it the right file?</source>
        <translation>%1 MB, повече от %2 MB, колкото импортът чете; това ли е правилният файл?</translation>
    </message>
</context>
<context>
    <name>AlbumJson</name>
    <message>
        <source>not an object</source>
        <translation>не е обект</translation>
    </message>
    <message>
        <source>the album needs questions, participants and years</source>
        <translation>албумът трябва да има въпроси, участници и години</translation>
    </message>
    <message>
        <source>%1: changed while it was read; read it again</source>
        <translation>%1: файлът се промени, докато се четеше; прочетете го отново</translation>
    </message>
</context>
<context>
    <name>AlbumPdf</name>
    <message>
        <source>the PDF has %1 pictures in its structure, but %2 were drawn</source>
        <translation>в структурата на PDF файла има %1 картини, а са нарисувани %2</translation>
    </message>
    <message>
        <source>the PDF could not be finished: %1</source>
        <translation>PDF файлът не можа да се завърши: %1</translation>
    </message>
    <message>
        <source>the PDF could not be made: %1</source>
        <translation>PDF файлът не можа да се създаде: %1</translation>
    </message>
    <message>
        <source>the pages came out differently on the second pass</source>
        <translation>страниците излязоха различни при второто минаване</translation>
    </message>
    <message>
        <source>could not be turned into a JPEG</source>
        <translation>картината не можа да се превърне в JPEG</translation>
    </message>
    <message>
        <source>a text is too long to print: “%1…” (%2 characters)</source>
        <translation>текст е твърде дълъг, за да се отпечата: „%1…“ (%2 знака)</translation>
    </message>
</context>
<context>
    <name>AlbumWeb</name>
    <message>
        <source>%1: inside the album folder %2; choose a folder outside it (nothing was written)</source>
        <translation>%1: в папката на албума %2; изберете папка извън нея (нищо не е записано)</translation>
    </message>
    <message>
        <source>the zip could not be made: %1</source>
        <translation>zip файлът не можа да се направи: %1</translation>
    </message>
    <message>
        <source>could not be made ready for the pages</source>
        <translation>картината не можа да се подготви за страниците</translation>
    </message>
    <message>
        <source>no picture</source>
        <translation>няма картина</translation>
    </message>
</context>
<context>
    <name>ClassAnswers</name>
    <message>
        <source>row %1 (classmate %2</source>
        <translation>ред %1 (съученик %2</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>файлът не може да се прочете: %1</translation>
    </message>
    <message>
        <source>the file is empty; it needs a header row and one row per classmate</source>
        <translation>файлът е празен; в него трябва да има заглавен ред и по един ред за всеки съученик</translation>
    </message>
    <message>
        <source>no classmates; add one row per classmate under the header row</source>
        <translation>няма съученици; добавете по един ред за всеки съученик под заглавния ред</translation>
    </message>
    <message>
        <source>header row</source>
        <translation>заглавен ред</translation>
    </message>
    <message>
        <source>columns %1 and %2 are both headed %3; keep one</source>
        <translation>колоните %1 и %2 имат едно и също заглавие %3; оставете едната</translation>
    </message>
    <message>
        <source>column %1</source>
        <translation>колона %1</translation>
    </message>
    <message>
        <source>answers without a heading; write the question in the header row</source>
        <translation>отговори без заглавие; напишете въпроса в заглавния ред</translation>
    </message>
    <message>
        <source>no column headed &quot;Име&quot; (or &quot;Name&quot;); the menu shows each classmate by what it holds</source>
        <translation>няма колона със заглавие „Име“ (или „Name“); менюто показва всеки съученик с името от нея</translation>
    </message>
    <message>
        <source>no column headed &quot;Любим цвят&quot; (or &quot;Favourite colour&quot;); each classmate&apos;s swatch shows it</source>
        <translation>няма колона със заглавие „Любим цвят“ (или „Favourite colour“); цветното квадратче на всеки съученик показва този цвят</translation>
    </message>
    <message>
        <source>no questions; every column other than the name, the favourite colour and the time stamp is a question, headed by its text</source>
        <translation>няма въпроси; всяка колона освен името, любимия цвят и клеймото за време е въпрос, а заглавието ѝ е текстът на въпроса</translation>
    </message>
    <message>
        <source>row %1</source>
        <translation>ред %1</translation>
    </message>
    <message>
        <source>empty; delete it, or fill it in (classmates are numbered by their rows, and photos/NN and heroes/NN follow that number)</source>
        <translation>редът е празен; изтрийте го или го попълнете (съучениците се номерират по редовете, а photos/NN и heroes/NN следват този номер)</translation>
    </message>
    <message>
        <source>%1 cells, but the header row has %2 columns; a cell is missing, or a cell&apos;s line break is not inside quotes</source>
        <translation>%1 клетки, а заглавният ред има %2 колони; липсва клетка или нов ред в клетка не е в кавички</translation>
    </message>
    <message>
        <source>%1 cells, but the header row has %2 columns; put a cell that holds a %3 in quotes</source>
        <translation>%1 клетки, а заглавният ред има %2 колони; сложете в кавички клетката, която съдържа %3</translation>
    </message>
    <message>
        <source>no name; the menu needs one</source>
        <translation>няма име; менюто се нуждае от него</translation>
    </message>
    <message>
        <source>the name spans several lines; write it on one line</source>
        <translation>името е на няколко реда; напишете го на един ред</translation>
    </message>
    <message>
        <source>the same name as row %1 (classmate %2); the menu needs names that differ (add an initial or a surname)</source>
        <translation>същото име като на ред %1 (съученик %2); в менюто имената трябва да се различават (добавете инициал или фамилия)</translation>
    </message>
    <message>
        <source>no answer; every question needs one (a dash &quot;-&quot; will do)</source>
        <translation>няма отговор; всеки въпрос трябва да има отговор (стига и тире „-“)</translation>
    </message>
    <message>
        <source>classmate %1 (%2, row %3 of %4)</source>
        <translation>съученик %1 (%2, ред %3 в %4)</translation>
    </message>
    <message>
        <source>, column %1 %2</source>
        <translation>, колона %1 %2</translation>
    </message>
    <message>
        <source>no header row: the file holds only empty cells; it needs a header row and one row per classmate</source>
        <translation>няма заглавен ред: във файла има само празни клетки; в него трябва да има заглавен ред и по един ред за всеки съученик</translation>
    </message>
    <message>
        <source>%1 answers files, and only one is read; keep the one to import and move the others out of %2</source>
        <translation>%1 файла с отговори, а се чете само един; оставете този, който да се импортира, и преместете другите извън %2</translation>
    </message>
    <message>
        <source>an Excel 97-2003 workbook, which the import does not read; open it and save it as answers.xlsx (Excel workbook) or as CSV UTF-8 under the name answers.csv</source>
        <translation>работна книга на Excel 97-2003, която импортът не чете; отворете я и я запишете като answers.xlsx (работна книга на Excel) или като CSV UTF-8 с името answers.csv</translation>
    </message>
    <message>
        <source>missing; save the form&apos;s answers in %1 as answers.csv (CSV), answers.xlsx (Excel, Microsoft Forms) or answers.ods (LibreOffice)</source>
        <translation>липсва; запишете отговорите от формуляра в %1 като answers.csv (CSV), answers.xlsx (Excel, Microsoft Forms) или answers.ods (LibreOffice)</translation>
    </message>
    <message>
        <source>this is an Excel workbook, not CSV; name it answers.xlsx</source>
        <translation>това е работна книга на Excel, а не CSV; наименувайте я answers.xlsx</translation>
    </message>
    <message>
        <source>this is a LibreOffice workbook, not CSV; name it answers.ods</source>
        <translation>това е работна книга на LibreOffice, а не CSV; наименувайте я answers.ods</translation>
    </message>
    <message>
        <source>this is a zip file, not CSV; if it is an Excel or LibreOffice workbook, name it answers.xlsx or answers.ods</source>
        <translation>това е zip файл, а не CSV; ако е работна книга на Excel или LibreOffice, наименувайте я answers.xlsx или answers.ods</translation>
    </message>
    <message>
        <source>this is an Excel 97-2003 workbook, not CSV; open it and save it as CSV UTF-8, or as an Excel workbook named answers.xlsx</source>
        <translation>това е работна книга на Excel 97-2003, а не CSV; отворете я и я запишете като CSV UTF-8 или като работна книга на Excel с името answers.xlsx</translation>
    </message>
    <message>
        <source>no column headed &quot;Име&quot; (or &quot;Name&quot;) among the form&apos;s questions; Microsoft Forms&apos; own column %1 %2 holds whose account filled the form in (or &quot;anonymous&quot;), not the name the menu shows: add a column headed &quot;Име&quot; with each classmate&apos;s name</source>
        <translation>няма колона със заглавие „Име“ (или „Name“) сред въпросите на формуляра; собствената колона %1 %2 на Microsoft Forms показва чий акаунт е попълнил формуляра (или „anonymous“), а не името, което се вижда в менюто: добавете колона със заглавие „Име“ с името на всеки съученик</translation>
    </message>
    <message>
        <source>the names from column %1 %2, not from Microsoft Forms&apos; column %3 %4</source>
        <translation>имената са от колона %1 %2, а не от колона %3 %4 на Microsoft Forms</translation>
    </message>
    <message>
        <source>write it in one alphabet</source>
        <translation>напишете думата само на едната азбука</translation>
    </message>
    <message>
        <source>written in Cyrillic: %1</source>
        <translation>на кирилица: %1</translation>
    </message>
    <message>
        <source>written in Latin: %1</source>
        <translation>на латиница: %1</translation>
    </message>
    <message>
        <source>warning: %1 mixes Latin and Cyrillic letters (Latin %2): it looks right, but a search for the word finds nothing; %3</source>
        <translation>предупреждение: %1 смесва латински и кирилски букви (латински: %2): изглежда наред, но търсенето на думата няма да я намери; %3</translation>
    </message>
    <message>
        <source>warning: %1 mixes Latin and Cyrillic letters (Cyrillic %2): it looks right, but a search for the word finds nothing; %3</source>
        <translation>предупреждение: %1 смесва латински и кирилски букви (кирилски: %2): изглежда наред, но търсенето на думата няма да я намери; %3</translation>
    </message>
    <message>
        <source>column %1 %2 left out: the e-mail addresses a form collects stay out of the album, which the whole class sees</source>
        <translation>колона %1 %2 е пропусната: имейл адресите, събрани от формуляра, не влизат в албума, който вижда целият клас</translation>
    </message>
    <message>
        <source>column %1 %2</source>
        <translation>колона %1 %2</translation>
    </message>
    <message>
        <source>warning: most of its answers (%1 of %2) are e-mail addresses, which everyone who sees the album would read; unless that is meant, delete the column, or head it &quot;Email address&quot; so that the import leaves it out, and import again</source>
        <translation>предупреждение: повечето отговори (%1 от %2) са имейл адреси, които всеки, който разглежда албума, ще прочете; ако това не е нарочно, изтрийте колоната или ѝ дайте заглавие „Имейл адрес“, за да я пропусне импортът, и импортирайте отново</translation>
    </message>
    <message>
        <source>%1 rows of classmates, more than the %2 an album may have</source>
        <translation>%1 реда със съученици, повече от %2, колкото може да има един албум</translation>
    </message>
    <message>
        <source>%1 questions, more than the %2 an album may have</source>
        <translation>%1 въпроса, повече от %2, колкото може да има един албум</translation>
    </message>
</context>
<context>
    <name>FavouriteColour</name>
    <message>
        <source>&quot;%1&quot;: %2 is outside 0..255; each of red, green and blue is a whole number from 0 to 255</source>
        <translation>„%1“: %2 е извън 0..255; червеното, зеленото и синьото са цели числа от 0 до 255</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a colour in the form &quot;#RRGGBB&quot;: after # come six hexadecimal digits 0-9, A-F (e.g. &quot;#009900&quot;)</source>
        <translation>„%1“ не е цвят във вида „#RRGGBB“: след # идват шест шестнадесетични цифри 0-9, A-F (напр. „#009900“)</translation>
    </message>
</context>
<context>
    <name>Introduction</name>
    <message>
        <source>cannot be read: %1</source>
        <translation>файлът не може да се прочете: %1</translation>
    </message>
</context>
<context>
    <name>OutputFolder</name>
    <message>
        <source>%1: warning: inside the git working tree %2; never commit it (children&apos;s photos stay out of public repositories): move it outside, or list it in .gitignore</source>
        <translation>%1: предупреждение: папката е в работното дърво на git %2; никога не я качвайте (снимките на децата не бива да попадат в публични хранилища): преместете я извън него или я впишете в .gitignore</translation>
    </message>
</context>
<context>
    <name>PictureFolders</name>
    <message>
        <source>a folder; %1 are read from %2/ itself</source>
        <translation>това е папка; %1 се четат направо от %2/</translation>
    </message>
    <message>
        <source>there is no classmate %1; %2 has %3</source>
        <translation>няма съученик %1; съучениците в %2 са %3</translation>
    </message>
    <message>
        <source>missing; put the class photos in %1/&lt;school year&gt;/&lt;caption&gt;.jpg, one folder for each school year (at most %2)</source>
        <translation>липсва; сложете снимките на класа в %1/&lt;учебна година&gt;/&lt;надпис&gt;.jpg, по една папка за всяка учебна година (най-много %2)</translation>
    </message>
    <message>
        <source>a photo outside a school year&apos;s folder; move it into %1/&lt;school year&gt;/</source>
        <translation>снимка извън папката на учебна година; преместете я в %1/&lt;учебна година&gt;/</translation>
    </message>
    <message>
        <source>no school years; make one folder for each school year (at most %1), named as the menu shows it, with its photos inside</source>
        <translation>няма учебни години; направете по една папка за всяка учебна година (най-много %1) с името, което да се вижда в менюто, и сложете снимките в нея</translation>
    </message>
    <message>
        <source>%1 school years, but the archive menu has room for %2; remove or merge %3</source>
        <translation>%1 учебни години, а в менюто на архива се побират %2; премахнете или слейте %3</translation>
    </message>
    <message>
        <source>a folder inside a school year; move its photos up into %1</source>
        <translation>папка в папката на учебна година; преместете снимките от нея направо в %1</translation>
    </message>
    <message>
        <source>no photos; a school year needs at least one</source>
        <translation>няма снимки; всяка учебна година трябва да има поне една</translation>
    </message>
    <message>
        <source>the same caption %1 as %2; rename one of them</source>
        <translation>същият надпис %1 като на %2; преименувайте един от файловете</translation>
    </message>
    <message>
        <source>sample photo</source>
        <translation>снимка</translation>
    </message>
    <message>
        <source>sample photos</source>
        <translation>снимките</translation>
    </message>
    <message>
        <source>favourite-hero picture</source>
        <translation>картинка на любим герой</translation>
    </message>
    <message>
        <source>favourite-hero pictures</source>
        <translation>картинките на любимите герои</translation>
    </message>
    <message>
        <source>missing; put each classmate&apos;s %1 there, in a file named after them as %2 writes the name (%3/&lt;name&gt;.jpg), as a form service&apos;s upload folder holds them, or by their number (%3/01.jpg for the first row of %2)</source>
        <translation>липсва; сложете в нея %1 на всеки съученик във файл с името му, както е написано в %2 (%3/&lt;име&gt;.jpg), както ги оставя папката с качените във формуляра файлове, или с номера му (%3/01.jpg за първия ред от %2)</translation>
    </message>
    <message>
        <source>a second %1 for %2, beside %3; keep one</source>
        <translation>втора %1 за %2 освен %3; оставете едната</translation>
    </message>
    <message>
        <source>classmate %1</source>
        <translation>съученик %1</translation>
    </message>
    <message>
        <source>%1 is a name a camera or a messenger gives; the menu and the PDF would show it as the school year: rename the folder to the year, e.g. &quot;1. клас&quot;</source>
        <translation>%1 е име, каквото дава фотоапарат или приложение за съобщения; менюто и PDF файлът ще го показват като учебна година: преименувайте папката на годината, например „1. клас“</translation>
    </message>
    <message>
        <source>%1 is the name a camera or a messenger gave the file; the menu and the PDF would show it as the photo&apos;s caption: rename the file to what the photo shows</source>
        <translation>%1 е името, което фотоапарат или приложение за съобщения е дало на файла; менюто и PDF файлът ще го показват като надпис на снимката: преименувайте файла според това, което е на снимката</translation>
    </message>
    <message>
        <source>fits more than one classmate: %1; name it after one of them in full, e.g. %2</source>
        <translation>подхожда на повече от един съученик: %1; наименувайте файла с цялото име на единия от тях, например %2</translation>
    </message>
    <message>
        <source>fits no classmate&apos;s name in %1; the nearest: %2; name it after the classmate as %1 writes the name, e.g. %3, or by their number, e.g. %4</source>
        <translation>не подхожда на името на никой съученик в %1; най-близки са: %2; наименувайте файла с името на съученика, както е написано в %1, например %3, или с номера му, например %4</translation>
    </message>
    <message>
        <source>holds no classmate&apos;s name from %1; name it after the classmate as %1 writes the name, e.g. %2, keep what a form service wrote before it, e.g. %3, or use their number, e.g. %4</source>
        <translation>в името на файла няма име на съученик от %1; наименувайте файла с името на съученика, както е написано в %1, например %2, като можете да запазите написаното пред него от формуляра, например %3, или с номера му, например %4</translation>
    </message>
</context>
<context>
    <name>Pictures</name>
    <message>
        <source>%1 is over the %2-megapixel limit</source>
        <translation>%1 е над границата от %2 мегапиксела</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>файлът е празен</translation>
    </message>
    <message>
        <source>%1 is not supported: export the photo as JPEG</source>
        <translation>%1 не се поддържа: запишете снимката като JPEG</translation>
    </message>
    <message>
        <source>not a picture the build can read (JPEG, PNG, WebP, TIFF, GIF or BMP): export it as JPEG</source>
        <translation>файлът не е картина, която може да се прочете (JPEG, PNG, WebP, TIFF, GIF или BMP): запишете го като JPEG</translation>
    </message>
    <message>
        <source>%1-bit JPEG samples are not supported: export the photo as an ordinary 8-bit JPEG</source>
        <translation>%1-битов JPEG не се поддържа: запишете снимката като обикновен 8-битов JPEG</translation>
    </message>
    <message>
        <source>the picture data is cut short or damaged: copy the file again from where it came from</source>
        <translation>картината е недовършена или повредена: копирайте файла отново от източника му</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>няма такъв файл</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>файлът не може да се прочете: %1</translation>
    </message>
    <message>
        <source>a JPEG stored in more than %1 scans (a camera&apos;s has about ten), which would take minutes to read: open it in a picture editor and save it again as JPEG</source>
        <translation>JPEG файл, записан на повече от %1 прохода (scans; снимка от фотоапарат има около десет), който би се чел с минути: отворете го в програма за снимки и го запишете отново като JPEG</translation>
    </message>
</context>
<context>
    <name>PreparedAlbum</name>
    <message>
        <source>%1: cannot be read: %2</source>
        <translation>%1: файлът не може да се прочете: %2</translation>
    </message>
    <message>
        <source>%1: invalid JSON: %2</source>
        <translation>%1: грешка в JSON: %2</translation>
    </message>
</context>
<context>
    <name>ReplacedFolder</name>
    <message>
        <source>cannot be replaced as a whole; choose a folder inside it</source>
        <translation>не може да се замени изцяло; изберете папка в нея</translation>
    </message>
    <message>
        <source>cannot be made: %1</source>
        <translation>не може да се създаде: %1</translation>
    </message>
    <message>
        <source>cannot make the folder %1</source>
        <translation>папката %1 не може да се създаде</translation>
    </message>
    <message>
        <source>%1 is already writing it (process %2); wait until it has finished and run again</source>
        <translation>%1 вече записва в нея (процес %2); изчакайте го да свърши и стартирайте отново</translation>
    </message>
    <message>
        <source>cannot make its lock file in %1</source>
        <translation>файлът за заключването ѝ не може да се създаде в %1</translation>
    </message>
    <message>
        <source>put back in place; an interrupted %1 had moved it aside</source>
        <translation>върната на мястото си; прекъснат %1 я беше преместил настрана</translation>
    </message>
    <message>
        <source>removed what an interrupted %1 left beside it: %2</source>
        <translation>премахнато е оставеното до нея от прекъснат %1: %2</translation>
    </message>
    <message>
        <source>a symbolic link (to %1); give the folder itself, or a new folder (nothing was written)</source>
        <translation>символна връзка (към %1); посочете самата папка или нова папка (нищо не е записано)</translation>
    </message>
    <message>
        <source>exists and is not a folder; choose a new folder for the album</source>
        <translation>съществува и не е папка; изберете нова папка за албума</translation>
    </message>
    <message>
        <source>a disk of its own (a mount point), which cannot be replaced as a whole; choose a folder inside it, such as %1</source>
        <translation>отделен диск (точка на монтиране), който не може да се замени изцяло; изберете папка в него, например %1</translation>
    </message>
    <message>
        <source>not empty, and not an album this tool made; choose a new or empty folder (nothing was written)</source>
        <translation>папката не е празна и не е албум, направен от тази програма; изберете нова или празна папка (нищо не е записано)</translation>
    </message>
    <message>
        <source>%1 did not make this, and running it again replaces all of %2; move it out of %2 first (nothing was written)</source>
        <translation>това не е направено от %1, а при ново стартиране той заменя цялата %2; първо го преместете извън %2 (нищо не е записано)</translation>
    </message>
    <message>
        <source>cannot write beside it in %1</source>
        <translation>не може да се пише до нея в %1</translation>
    </message>
    <message>
        <source>cannot be made in %1</source>
        <translation>не може да се създаде в %1</translation>
    </message>
    <message>
        <source>cannot be written: %1</source>
        <translation>не може да се запише: %1</translation>
    </message>
    <message>
        <source>cannot be copied into %1: %2</source>
        <translation>не може да се копира в %1: %2</translation>
    </message>
    <message>
        <source>cannot be replaced: %1</source>
        <translation>не може да се замени: %1</translation>
    </message>
    <message>
        <source>cannot be replaced; is it open in another program?</source>
        <translation>не може да се замени; отворена ли е в друга програма?</translation>
    </message>
    <message>
        <source>was made or removed by another program while this run was at work; run again</source>
        <translation>друга програма я създаде или премахна, докато тази работеше; стартирайте отново</translation>
    </message>
    <message>
        <source>the previous folder could not be removed entirely; the next run of %1 removes what is left of it</source>
        <translation>предишната папка не можа да се премахне изцяло; следващото стартиране на %1 ще премахне останалото от нея</translation>
    </message>
</context>
<context>
    <name>SafeFile</name>
    <message>
        <source>%1: cannot be written: %2</source>
        <translation>%1: файлът не може да се запише: %2</translation>
    </message>
</context>
<context>
    <name>SourceDate</name>
    <message>
        <source>SOURCE_DATE_EPOCH is not a number of seconds (%1); using the present time</source>
        <translation>SOURCE_DATE_EPOCH не е брой секунди (%1); използва се текущото време</translation>
    </message>
</context>
<context>
    <name>SourceEntries</name>
    <message>
        <source>the name is neither UTF-8 nor Windows-1251, so it cannot be read; rename it</source>
        <translation>името не е нито в UTF-8, нито в Windows-1251 и не може да се прочете; преименувайте го</translation>
    </message>
    <message>
        <source>a link that leads round in a circle; left out</source>
        <translation>връзка, която води в кръг; пропусната е</translation>
    </message>
    <message>
        <source>a link to %1, which does not exist; left out</source>
        <translation>връзка към %1, което не съществува; пропусната е</translation>
    </message>
    <message>
        <source>a link to %1, outside the source folder; put a copy of it here instead</source>
        <translation>връзка към %1, извън папката с източниците; сложете тук копие вместо нея</translation>
    </message>
    <message>
        <source>a hidden folder (its name starts with a dot); left out</source>
        <translation>скрита папка (името ѝ започва с точка); пропусната е</translation>
    </message>
    <message>
        <source>a hidden file (its name starts with a dot); left out</source>
        <translation>скрит файл (името му започва с точка); пропуснат е</translation>
    </message>
    <message>
        <source>neither a file nor a folder; left out</source>
        <translation>нито файл, нито папка; пропуснато е</translation>
    </message>
    <message>
        <source>the name is not UTF-8, so it cannot be read here; rename it</source>
        <translation>името не е в UTF-8 и тук не може да се прочете; преименувайте го</translation>
    </message>
</context>
<context>
    <name>SpreadsheetText</name>
    <message>
        <source>the file starts with a %1 byte order mark but is not valid %1; save it again as &quot;CSV UTF-8&quot;</source>
        <translation>файлът започва със знак за ред на байтовете (BOM) на %1, но не е правилен %1; запишете го отново като „CSV UTF-8“</translation>
    </message>
    <message>
        <source>UTF-16 little-endian</source>
        <translation>UTF-16 little-endian</translation>
    </message>
    <message>
        <source>UTF-16 big-endian</source>
        <translation>UTF-16 big-endian</translation>
    </message>
    <message>
        <source>semicolon</source>
        <translation>точка и запетая</translation>
    </message>
    <message>
        <source>tab</source>
        <translation>табулация</translation>
    </message>
    <message>
        <source>comma</source>
        <translation>запетая</translation>
    </message>
    <message>
        <source>line %1: text after the closing quote of a quoted cell; put the whole cell in quotes and double any quote inside it</source>
        <translation>ред %1: текст след затварящите кавички на клетка в кавички; сложете цялата клетка в кавички и удвоете всяка кавичка в нея</translation>
    </message>
    <message>
        <source>line %1: a quoted cell is never closed; add the missing quote (&quot;)</source>
        <translation>ред %1: кавичките на клетка не са затворени; добавете липсващата кавичка (&quot;)</translation>
    </message>
    <message>
        <source>more than %1 rows, far more than a class&apos;s answers fill: is it the right file?</source>
        <translation>повече от %1 реда, много повече, отколкото заемат отговорите на един клас: това ли е правилният файл?</translation>
    </message>
    <message>
        <source>more than %1 cells, far more than a class&apos;s answers fill: is it the right file?</source>
        <translation>повече от %1 клетки, много повече, отколкото заемат отговорите на един клас: това ли е правилният файл?</translation>
    </message>
    <message>
        <source>%1 MB, more than a class&apos;s answers take (at most %2 MB): is it the right file?</source>
        <translation>%1 MB, повече, отколкото заемат отговорите на един клас (най-много %2 MB): това ли е правилният файл?</translation>
    </message>
    <message>
        <source>saved as UTF-16 without a byte order mark, which leaves the text unreadable; save it again as &quot;CSV UTF-8&quot;</source>
        <translation>записан е като UTF-16 без знак за ред на байтовете (BOM), с който текстът не може да се прочете; запишете го отново като „CSV UTF-8“</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>no Qt platform plugin named &quot;%1&quot;</source>
        <translation>няма платформен модул на Qt с име „%1“</translation>
    </message>
    <message>
        <source>the platform plugin could not start</source>
        <translation>платформеният модул не можа да стартира</translation>
    </message>
    <message>
        <source>no usable display</source>
        <translation>няма използваем екран</translation>
    </message>
    <message>
        <source>%1: cannot open the album window: %2. Run it on a desktop session, or without one: xvfb-run %1</source>
        <translation>%1: прозорецът на албума не може да се отвори: %2. Стартирайте програмата в графична среда или без такава: xvfb-run %1</translation>
    </message>
    <message>
        <source>%1: %2. The album window opens on %3 instead.</source>
        <translation>%1: %2. Прозорецът на албума се отваря вместо това на %3.</translation>
    </message>
</context>
<context>
    <name>TextRules</name>
    <message>
        <source>a NUL character (%1)</source>
        <translation>знак NUL (%1)</translation>
    </message>
    <message>
        <source>a tab (%1)</source>
        <translation>табулация (%1)</translation>
    </message>
    <message>
        <source>a line break (%1)</source>
        <translation>нов ред (%1)</translation>
    </message>
    <message>
        <source>a carriage return (%1)</source>
        <translation>връщане на каретката (%1)</translation>
    </message>
    <message>
        <source>a control character (%1)</source>
        <translation>управляващ знак (%1)</translation>
    </message>
    <message>
        <source>a lone UTF-16 surrogate (%1) at character %2: the text is broken there; type it again</source>
        <translation>самотен заместващ знак на UTF-16 (%1) на знак %2: текстът е повреден там; напишете го отново</translation>
    </message>
    <message>
        <source>%1 at character %2; remove it</source>
        <translation>%1 на знак %2; премахнете го</translation>
    </message>
    <message>
        <source>empty text</source>
        <translation>празен текст</translation>
    </message>
    <message>
        <source>only invisible characters; write the text itself</source>
        <translation>само невидими знаци; напишете самия текст</translation>
    </message>
    <message>
        <source>%1 characters; a menu caption here may have at most %2, or the menus no longer fit a 1024×768 screen</source>
        <translation>%1 знака; надписът в менюто тук може да има най-много %2, иначе менютата не се побират на екран 1024×768</translation>
    </message>
    <message>
        <source>%1 characters, more than the %2 a text of the album may have; shorten it</source>
        <translation>%1 знака, повече от %2, колкото може да има един текст в албума; съкратете го</translation>
    </message>
</context>
<context>
    <name>Workbook</name>
    <message>
        <source>damaged (%1); open it in the spreadsheet program and save it again, or export the answers again</source>
        <translation>файлът е повреден (%1); отворете го в програмата за таблици и го запишете отново или изтеглете отговорите отново</translation>
    </message>
    <message>
        <source>it has no part %1</source>
        <translation>в него няма част %1</translation>
    </message>
    <message>
        <source>its part %1 cannot be read</source>
        <translation>частта %1 не може да се прочете</translation>
    </message>
    <message>
        <source>protected with a password; open it in the spreadsheet program and save it again without one</source>
        <translation>файлът е защитен с парола; отворете го в програмата за таблици и го запишете отново без парола</translation>
    </message>
    <message>
        <source>its part %1 would unpack to %2</source>
        <translation>частта %1 би заела при разархивиране %2</translation>
    </message>
    <message>
        <source>its parts would unpack to %1</source>
        <translation>частите му биха заели при разархивиране %1</translation>
    </message>
    <message>
        <source>its part %1 cannot be unpacked</source>
        <translation>частта %1 не може да се разархивира</translation>
    </message>
    <message>
        <source>its part %1 is cut short or damaged</source>
        <translation>частта %1 е непълна или повредена</translation>
    </message>
    <message>
        <source>its part %1 declares a document type</source>
        <translation>частта %1 обявява тип на документа (DTD)</translation>
    </message>
    <message>
        <source>its part %1 is not well-formed XML: line %2: %3</source>
        <translation>частта %1 не е правилен XML: ред %2: %3</translation>
    </message>
    <message>
        <source>a row of more than %1 cells</source>
        <translation>ред с повече от %1 клетки</translation>
    </message>
    <message>
        <source>its first sheet has no part</source>
        <translation>първият му лист няма своя част</translation>
    </message>
    <message>
        <source>it has no sheet</source>
        <translation>в него няма лист</translation>
    </message>
    <message>
        <source>a cell beyond column XFD</source>
        <translation>клетка след колона XFD</translation>
    </message>
    <message>
        <source>a cell names a text it does not hold</source>
        <translation>клетка сочи текст, който липсва във файла</translation>
    </message>
    <message>
        <source>rows out of order</source>
        <translation>редовете не са подредени</translation>
    </message>
    <message>
        <source>cells out of order</source>
        <translation>клетките не са подредени</translation>
    </message>
    <message>
        <source>a repeat count that is not a number</source>
        <translation>брой повторения, който не е число</translation>
    </message>
    <message>
        <source>an Excel 97-2003 workbook, or one protected with a password, which the import cannot open; open it in the spreadsheet program and save it as an Excel workbook (.xlsx) without a password, or as CSV UTF-8</source>
        <translation>работна книга на Excel 97-2003 или защитена с парола, която импортът не може да отвори; отворете я в програмата за таблици и я запишете като работна книга на Excel (.xlsx) без парола или като CSV UTF-8</translation>
    </message>
    <message>
        <source>not an Excel or LibreOffice workbook (those are zip files); if it holds the answers as text, name it answers.csv</source>
        <translation>не е работна книга на Excel или LibreOffice (те са zip файлове); ако съдържа отговорите като текст, наименувайте го answers.csv</translation>
    </message>
    <message>
        <source>it holds neither an Excel nor a LibreOffice sheet</source>
        <translation>в него няма лист нито на Excel, нито на LibreOffice</translation>
    </message>
</context>
<context>
    <name>WriteProblem</name>
    <message>
        <source>the disk is full; make room on it and run again</source>
        <translation>дискът е пълен; освободете място на него и стартирайте отново</translation>
    </message>
    <message>
        <source>your share of the disk (its quota) is used up; make room and run again</source>
        <translation>вашият дял от диска (квотата) е изчерпан; освободете място и стартирайте отново</translation>
    </message>
    <message>
        <source>no permission to write in %1</source>
        <translation>няма разрешение за запис в %1</translation>
    </message>
    <message>
        <source>the disk is read-only (a locked memory card or USB stick?)</source>
        <translation>дискът е само за четене (заключена карта с памет или USB памет?)</translation>
    </message>
    <message>
        <source>the disk reported an error (was it removed?)</source>
        <translation>дискът съобщи за грешка (изваден ли е?)</translation>
    </message>
    <message>
        <source>the file is too large for this disk&apos;s file system</source>
        <translation>файлът е твърде голям за файловата система на този диск</translation>
    </message>
    <message>
        <source>the name is too long for this disk</source>
        <translation>името е твърде дълго за този диск</translation>
    </message>
    <message>
        <source>the system is using it (is it a mount point?)</source>
        <translation>системата я използва (точка на монтиране ли е?)</translation>
    </message>
    <message>
        <source>cannot be read: no permission to read it</source>
        <translation>файлът не може да се прочете: няма разрешение за четенето му</translation>
    </message>
    <message>
        <source>cannot be read: the disk reported an error (was it removed?)</source>
        <translation>файлът не може да се прочете: дискът съобщи за грешка (изваден ли е?)</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>файлът не може да се прочете: %1</translation>
    </message>
    <message>
        <source>the folder %1 does not exist</source>
        <translation>папката %1 не съществува</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 не е папка</translation>
    </message>
</context>
<context>
    <name>album_check</name>
    <message>
        <source>usage: album_check [--record &lt;file&gt; [--depfile &lt;file&gt;]] &lt;album.json&gt;
</source>
        <translation>употреба: album_check [--record &lt;файл&gt; [--depfile &lt;файл&gt;]] &lt;album.json&gt;
</translation>
    </message>
</context>
<context>
    <name>album_import</name>
    <message>
        <source>%1 problem</source>
        <translation>%1 грешка</translation>
    </message>
    <message>
        <source>%1 problems</source>
        <translation>%1 грешки</translation>
    </message>
    <message>
        <source>album_import: %1; nothing was written to %2</source>
        <translation>album_import: %1; нищо не е записано в %2</translation>
    </message>
    <message>
        <source>usage: album_import [--web-address ADDRESS] SOURCE_DIR OUT_DIR
SOURCE_DIR holds answers.csv (or answers.xlsx, answers.ods), photos/, heroes/, archive/ and, if you like, introduction.txt;
OUT_DIR becomes the album folder to build with cmake -DZORVEL_ALBUM=OUT_DIR.
</source>
        <translation>употреба: album_import [--web-address АДРЕС] ПАПКА_С_ДАННИ ПАПКА_ЗА_АЛБУМА
ПАПКА_С_ДАННИ съдържа answers.csv (или answers.xlsx, answers.ods), photos/, heroes/, archive/ и по желание introduction.txt;
ПАПКА_ЗА_АЛБУМА става папката на албума, който се компилира с cmake -DZORVEL_ALBUM=ПАПКА_ЗА_АЛБУМА.
</translation>
    </message>
</context>
<context>
    <name>album_pdf</name>
    <message>
        <source>Makes a printable, searchable PDF of an album folder.</source>
        <translation>Прави от папката на албума PDF файл за печат, в който може да се търси.</translation>
    </message>
    <message>
        <source>Paper size: a4 (the default) or letter.</source>
        <translation>Размер на хартията: a4 (по подразбиране) или letter.</translation>
    </message>
    <message>
        <source>The album folder (album.json and its pictures).</source>
        <translation>Папката на албума (album.json и картините му).</translation>
    </message>
    <message>
        <source>The PDF to write.</source>
        <translation>PDF файлът, който да се запише.</translation>
    </message>
    <message>
        <source>usage: album_pdf [--paper a4|letter] ALBUM_DIR OUT.pdf</source>
        <translation>употреба: album_pdf [--paper a4|letter] ПАПКА_НА_АЛБУМА ФАЙЛ.pdf</translation>
    </message>
    <message>
        <source>album_pdf: cannot write %1: %2</source>
        <translation>album_pdf: %1 не може да се запише: %2</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>това е папка</translation>
    </message>
    <message>
        <source>album_pdf: %1 is inside the album folder %2, which it reads; write the PDF elsewhere, such as %3</source>
        <translation>album_pdf: %1 е в папката на албума %2, от която програмата чете; запишете PDF файла другаде, например %3</translation>
    </message>
</context>
<context>
    <name>album_web</name>
    <message>
        <source>usage: album_web [--zip] ALBUM_DIR OUT_DIR
</source>
        <translation>употреба: album_web [--zip] ПАПКА_НА_АЛБУМА ИЗХОДНА_ПАПКА
</translation>
    </message>
    <message>
        <source>%1: not a zip album_web made; move it away or choose another OUT_DIR (nothing was written)</source>
        <translation>%1: това не е zip файл, направен от album_web; преместете го или изберете друга ИЗХОДНА_ПАПКА (нищо не е записано)</translation>
    </message>
</context>
</TS>
