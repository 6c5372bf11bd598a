// What the read-only view of an accident in history ("Histórico de
// Accidentes", TFormVerDatosHistoAcci) shows: the archived accident's own
// and opposing vehicle's data, its pictures and its three kinds of lines,
// as display texts.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/incidents/imagenes_accidente.h"

namespace incidencias {

struct TCampoVisto {
  QString campo, titulo, valor;
  bool memo = false;
};

struct TLineasVistas {
  QStringList titulos;
  std::vector<QStringList> filas;
};

struct TDatosHistoAccidente {
  int codigo = 0;  // HistoAccidentes.CODIGO; 0 when the record is gone
  std::vector<TCampoVisto> propio, contrario;
  TImagenesAccidente imagenes;
  TLineasVistas mano_obra, materiales, externos;
};

TDatosHistoAccidente LeerHistoAccidente(const calc::CalcContext& ctx, int codigo);

// The picture a slot of the view shows: the stored file when it exists and
// may be shown, else none (empty).
QString ImagenVistaHisto(const QString& ruta);

}  // namespace incidencias
