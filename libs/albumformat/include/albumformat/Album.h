#pragma once

// The album as album.json holds it: texts, colours and the paths of pictures. Plain data on
// Qt Core alone, shared by the program's content layer and every tool; reading, checking and
// writing it are in AlbumJson.h and AlbumCheck.h.

#include <QList>
#include <QString>
#include <QStringList>

#include <colour/Rgb.h>

namespace zorvel::albumformat {

// A favourite colour as the album stores it: red, green and blue, each 0..255 in a sound album
// (the check says so for any other value).
using Rgb = colour::Rgb;

struct Participant {
    QString caption;     // the menu caption, e.g. "Име01,Презиме01,Фамилия01"
    QStringList answers; // one per question, in the questions' order
    Rgb colour;          // favourite colour
    QString photo;       // picture paths, relative to the album folder
    QString hero;
    // What the pictures show, for people who cannot see them; empty when the album says
    // nothing (and then left out of album.json).
    QString photoDescription;
    QString heroDescription;
    // The word the form gave for the colour, as written ("златиста"), which names its swatch
    // in place of the nearest common name; empty when the colour was given as numbers (and
    // then left out of album.json). Last, so that album_compile's positional initialisers
    // need it only where there is one.
    QString colourName = {};

    friend bool operator==(const Participant &, const Participant &) = default;
};

struct ArchivePhoto {
    QString caption; // the menu caption, e.g. "A 01"
    QString picture;
    QString description; // what the photo shows; empty when the album says nothing

    friend bool operator==(const ArchivePhoto &, const ArchivePhoto &) = default;
};

struct SchoolYear {
    QString caption; // e.g. "1. година 20??"
    QList<ArchivePhoto> photos;

    friend bool operator==(const SchoolYear &, const SchoolYear &) = default;
};

struct Album {
    QString webAddress;   // shown in the window's title
    QString introduction; // every line ended by CR LF (album.json keeps it as a list of lines)
    QStringList questions;
    QList<Participant> participants;
    QList<SchoolYear> years;

    friend bool operator==(const Album &, const Album &) = default;
};

// Every picture path the album names (relative to the album folder), each once, in the order
// album.json gives them: with album.json, the files an album is made of.
QStringList picturePaths(const Album &album);

} // namespace zorvel::albumformat
