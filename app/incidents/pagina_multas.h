// The fines page ("Multas", page code 47): the fines of the vehicle
// selected in the main window, filtered by driver and dates, with the
// current fine's offence and notes, the count, the amount of the vehicle's
// fines in the date range ("Importe 200,00 ") and the page's actions.
// Settings in the section "Multas" of the workstation's Config.ini.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/kit/pagina_lista_documentos.h"
#include "app/lists/estado_pagina.h"

namespace incidencias {

inline constexpr std::uint8_t kPaginaMultas = 47;

struct TFiltroMultas {
  int Conductor = 0;
  QDate Desde, Hasta;
  bool Activo() const { return Conductor > 0 || Desde.isValid() || Hasta.isValid(); }
  bool operator==(const TFiltroMultas&) const = default;
};

struct TFilaMulta {
  int Codigo = 0;
  QString DocVin, Expediente, Titular, SNif, SConductor, Infraccion, Notas, Anverso;
  QDate Fecha;
  double Importe = 0;
};

class TPaginaMultas : public kit::TPaginaDocumentos<TFilaMulta> {
 public:
  TPaginaMultas(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString rutaIni);

  void Mostrar(int vehiculo);
  void Refrescar();
  void MostrarDatos(int multa);

  const TFiltroMultas& Filtro() const { return filtro_; }

  void AplicarFiltro(const TFiltroMultas& filtro);
  void QuitarFiltro() { AplicarFiltro({}); }

  bool PuedePasarHistorico() const;

 private:
  TFiltroMultas filtro_;
};

}  // namespace incidencias
