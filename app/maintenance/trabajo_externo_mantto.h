// The external-work lines of an open maintenance record ("Trabajos
// Externos"): work an outside workshop did, a labour block (workshop hours
// x price, or an amount) and a materials block, each with its own discount
// and tax; the line total is their sum. The dialog ("Editar Reparación
// Externa") follows the labour line dialog: written at once, journalled
// in the record editor's session, committed or undone with the record.
#pragma once

#include <QDate>
#include <QString>

#include "app/maintenance/mano_obra_mantto.h"

namespace mantto {

struct TImportesTrabajoExterno {
  app::shell::TLineMoney Mob, Mat;
  app::shell::TCurrency Total = 0;
};
TImportesTrabajoExterno ImportesTrabajoExterno(double horas, double precio, double importe_mob, double importe_mat,
                                               double dto_mob, double imp_mob, double dto_mat, double imp_mat);

class TLineaTrabajoExterno {
 public:
  TLineaTrabajoExterno(const calc::CalcContext& ctx, TEditorMantenimiento& editor, int modo, int linea = 0);

  // A new line starts on the record's date with the record's workshop and,
  // with F_Impuestos, the default tax on both blocks; an edited line is
  // journalled as it is.
  void Mostrar();
  QString Titulo() const { return titulo_; }

  int Taller = 0;
  QString STaller;
  QDate FechaIni, FechaFin;
  QString Trabajo;
  double HorasTaller = 0, PrecioHora = 0, ImporteMob = 0, ImporteMat = 0;
  int TipoDesctoMob = 0, TipoImpuMob = 0, TipoDesctoMat = 0, TipoImpuMat = 0;

  TImportesTrabajoExterno Importes() const;
  void ElegirTaller(int taller);
  bool AceptarHabilitado() const;
  bool Aceptar();
  int Linea() const { return linea_; }

 private:
  calc::CalcContext ctx_;
  TEditorMantenimiento& editor_;
  int modo_;
  int linea_;
  QString titulo_;
  TImportesTrabajoExterno cargado_;
  QString cargado_texto_;
};

}  // namespace mantto
