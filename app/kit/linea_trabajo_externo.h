// An external-work line of an open document ("Trabajos Externos"): work an
// outside workshop did, a labour block (workshop hours x price, or an
// amount, by the description's labour rule) and a materials block, each
// with its own discount and tax; the line total is their sum. The dialog's
// controller follows the labour line's: written at once, journalled in the
// document's session, committed or undone with the document.
#pragma once

#include <QDate>
#include <QString>

#include "app/kit/lineas.h"

namespace kit {

struct TImportesTrabajoExterno {
  app::shell::TLineMoney Mob, Mat;
  app::shell::TCurrency Total = 0;
};
TImportesTrabajoExterno ImportesTrabajoExterno(double horas, double precio, double importe_mob, double importe_mat,
                                               double dto_mob, double imp_mob, double dto_mat, double imp_mat,
                                               TReglaManoObra mano_obra = ImportesManoObra);

class TLineaTrabajoExterno {
 public:
  TLineaTrabajoExterno(const calc::CalcContext& ctx, IDocumentoLineas& documento, const TDescripcionLineas& desc,
                       int modo, int linea = 0);

  // A new line starts on the document's date with the document's workshop
  // and the default tax on both blocks; an edited line is journalled as it
  // is.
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
  // Leaving the exit date: false (after the message) when it is before the
  // entry date; the window puts the focus back on it.
  bool SalirFechaFin() const { return ComprobarFechaSalida(FechaIni, FechaFin); }
  bool AceptarHabilitado() const;
  bool Aceptar();
  int Linea() const { return linea_; }

 private:
  QString TextoCargado() const;

  calc::CalcContext ctx_;
  IDocumentoLineas& documento_;
  const TDescripcionLineas& desc_;
  int modo_;
  int linea_;
  QString titulo_;
  TImportesTrabajoExterno cargado_;
  QString cargado_texto_;
};

}  // namespace kit
