// The tyres page ("Neumáticos", page code 18): the tyre jobs of the vehicle
// selected in the main window, filtered by workshop and dates, with the
// current job's positions, lines and notes, its count, the list total and
// the page's actions.
//
// The page writes what it shows into its TPageState and keeps its settings
// in the section "RuedasVehi" of the workstation's Config.ini. The window
// asks it before opening the job editor (rights, empty list, replaced
// tyres) and tells it the editor's outcome.
#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/kit/orden_columnas.h"
#include "app/kit/pagina_lista_documentos.h"
#include "app/lists/estado_pagina.h"
#include "app/tyres/posiciones_ruedas.h"

namespace ruedas {

inline constexpr std::uint8_t kPaginaRuedas = 18;

struct TFiltroRuedas {
  int Taller = 0;
  QDate Desde, Hasta;
  bool Activo() const { return Taller > 0 || Desde.isValid() || Hasta.isValid(); }
};

// One listed job.
struct TFilaRueda {
  int Codigo = 0;
  QDate Fecha;
  int Cantidad = 0, Kilometros = 0;
  double Horas = 0, Total = 0;
  // What the tyres ran since the job: the vehicle's counter minus the
  // job's, when the vehicle counts it (0 otherwise).
  double KmUso = 0, HorasUso = 0;
  QString Factura, STaller, Anverso, Reverso, Observaciones;
  std::array<bool, kPosiciones> Montadas{};  // RUEDA_k
};

class TPaginaRuedas : public kit::TPaginaDocumentos<TFilaRueda> {
 public:
  TPaginaRuedas(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString rutaIni);

  void Mostrar(int vehiculo);
  void Refrescar();
  void MostrarDatos(int rueda);

  const TFiltroRuedas& Filtro() const { return filtro_; }

  void AplicarFiltro(const TFiltroRuedas& filtro);
  void QuitarFiltro();
  // A title click on the jobs' grid (the column's field): the columns that
  // sort change the order; it is saved as "OrdenIndice" either way.
  void ClicTitulo(const QString& columna);
  const QString& Orden() const { return orden_columnas_.Indice(); }
  // The lower page shown (0 "Localización" ... 4 "Notas"), kept as "Pagina".
  int Pagina() const { return pagina_; }
  void CambiarPagina(int pagina);

  // Editing a job with a replaced tyre says "No se pueden modificar
  // registros con Neumáticos SUSTITUIDOS".
  bool PuedeEditar() const;
  // "Eliminar Todas": every listed job with its cascade (rights, question).
  bool EliminarTodas();
  // "Ver documento escaneado": the current job's ANVERSO (or REVERSO) when
  // the file exists, else "No encuentro el fichero" and empty.
  QString DocumentoEscaneado(bool anverso) const;

 private:
  TFiltroRuedas filtro_;
  // The order saved whatever the title clicked; none (by date) when the
  // saved one is unknown.
  kit::TOrdenColumnas orden_columnas_;
  int pagina_ = 0;
};

}  // namespace ruedas
