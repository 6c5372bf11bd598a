// The "Importes" sheet of a document with lines: its groups of amounts side
// by side (a caption over each, every amount a caption beside a
// right-aligned label named after the state's label), the total under the
// first group. The sheet stays as low as the longest group; the caller's
// state fills the labels.
#pragma once

#include <QString>
#include <initializer_list>
#include <span>

class QWidget;

namespace kit {

struct TGrupoImportes {
  QString Titulo;
  std::span<const QString> Etiquetas;  // the labels' object names
  std::span<const QString> Titulos;    // their captions, in the same order
};

// `total`: the total label's object name, captioned `tituloTotal`.
QWidget* CrearHojaImportes(std::initializer_list<TGrupoImportes> grupos, const QString& total,
                           const QString& tituloTotal);

}  // namespace kit
