// Enabling a list page's standard actions from the counts and flags of the
// moment: master records, the page's own records, records that can go to
// (or come from) history, whether a filter is set, the current record's
// scanned documents and pictures. Actions are found by name on the page;
// names the page lacks are skipped. Rights are not consulted here: the add,
// edit and delete actions check them when they run. A null page (its
// window is not open) is left alone.
#pragma once

#include <QDate>
#include <QString>
#include <array>

namespace app::lists {

class TPageState;

struct TConteosRegistro {
  long long Maestros = 0;   // M: usually the vehicles of Matriculas
  long long Registros = 0;  // R: the page table's records
  long long Historia = 0;   // H: records the page can move to or from history
  QString DocAnverso;       // front scanned document ("" = none)
  QString DocReverso;       // back scanned document
  bool Filtrado = false;    // a filter criterion is set
  QString CarpetaDoc;       // linked documents folder
};

// The four picture flags of the record last shown (record pictures).
using TImagenesPresentes = std::array<bool, 4>;

void ActivarAccionesRegistro(TPageState* pagina, const TConteosRegistro& conteos, bool almacenRepu,
                             const TImagenesPresentes& imagenes);
void ActivarAccionesHistoControles(TPageState* pagina, bool renovar, bool notas, const QString& anverso,
                                   const QString& reverso);
void ActivarAccionesControlesEqui(TPageState* pagina, bool renovar, long long equipos, const QString& anverso,
                                  const QString& reverso);
void ActivarAccionesDocEscaneado(TPageState* pagina, const QString& anverso, const QString& reverso);
// Hints only.
void ActivarAccionesCombusVehi(TPageState* pagina);
// L: material lines of the current order; P: orders.
void ActivarAccionesPedidos(TPageState* pagina, long long lineas, long long pedidos);

// Whether a control expiring on `caducidad` may be renewed: its days left
// from today are at most the controls' notice margin (Dias_Seg); a past
// date (or none) always may.
bool DentroPlazoAviso(const QDate& caducidad, const QDate& hoy, int diasSeg);

}  // namespace app::lists
