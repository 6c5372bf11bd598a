// The breakdown history page ("Historico de Averías", page code 82 while it
// is open): the vehicles with history (HistoMatriculas, under the
// vehicle-history filter), the history breakdowns of the selected one
// within the page's workshop, group and entry dates, sorted by a grid
// column, the current breakdown's groups, notes and amounts, the count and
// total and the page's actions. Its settings live in section
// "HistoAveriasVehi" of the workstation's Config.ini (the vehicle order in
// "HistoMatri"). A breakdown's history rows are those of its COD_AVERIA and
// the vehicle's code.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/breakdowns/pagina_averias.h"
#include "app/calc/calc_context.h"
#include "app/kit/criterios_historico.h"
#include "app/kit/orden_columnas.h"
#include "app/kit/pagina_documento.h"
#include "app/lists/estado_pagina.h"

namespace averias {

inline constexpr std::uint8_t kPaginaHistoAverias = 82;

struct TVehiculoHistoAver {
  int CodMatri = 0, Empresa = 0;
  QString Matricula, CodUnidad, STipoVehi, SEmpresa;
};

// A history breakdown: the page row (Codigo is HistoAverias' own code) and
// the code its rows carry.
struct TFilaHistoAveria : TFilaAveria {
  int CodAveria = 0;
};

class TPaginaHistoAverias {
 public:
  TPaginaHistoAverias(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString rutaIni);
  ~TPaginaHistoAverias();

  // Settings, page code 82, the vehicles and the first one's breakdowns.
  void Mostrar();
  // The page code it replaced comes back.
  void Cerrar();
  // After a return or a deletion, keeping the vehicle when still there.
  void Refrescar();
  void ElegirVehiculo(int codMatri);
  void ElegirAveria(int codigo);

  const std::vector<TVehiculoHistoAver>& Vehiculos() const { return vehiculos_; }
  const std::vector<TFilaHistoAveria>& Filas() const { return filas_; }
  int Vehiculo() const { return vehiculo_; }
  // The current vehicle's company (0 none).
  int EmpresaVehiculo() const;
  const TFilaHistoAveria* Actual() const;
  const QStringList& Grupos() const { return grupos_; }
  // The current breakdown as the read-only viewer shows it: each caption
  // with its text ("Fecha Entrada" ... "Documento escaneado 2").
  std::vector<std::pair<QString, QString>> DatosActual() const;
  // The viewer's navigator: the first, previous, next or last breakdown
  // listed becomes current (-2, -1, +1, +2).
  void Mover(int paso);
  const QString& Orden() const { return orden_.Indice(); }
  // Of the grid's columns (their fields) the one whose title shows regular
  // (the sorting one), -1: every title bold.
  int TituloNormal(const QStringList& columnas) const { return orden_.TituloNormal(columnas); }
  // "Orden_Fecha", "Orden_Taller" or "Orden_Pedido": the report order the
  // last title click chose.
  const QString& OrdenInforme() const { return orden_informe_; }
  int Pagina() const { return pagina_; }

  // The filter: workshop, group (Otros[kGrupo]) and entry dates.
  const kit::TCriteriosHisto& Filtro() const { return filtro_; }
  bool FiltroActivo() const;
  void AplicarFiltro(const kit::TCriteriosHisto& filtro);
  void QuitarFiltro();

  void ClicTitulo(const QString& columna);
  bool ClicTituloVehiculos(const QString& columna);
  void CambiarPagina(int pagina);

 private:
  void LeerVehiculos();
  void LeerAverias();
  void ActivarAcciones();
  void Escribir(const QString& clave, const QString& valor) const;

  calc::CalcContext ctx_;
  app::lists::TPageState& estado_;
  QString ini_;
  std::vector<TVehiculoHistoAver> vehiculos_;
  std::vector<TFilaHistoAveria> filas_;
  int vehiculo_ = 0, actual_ = 0;
  QStringList grupos_;
  kit::TCriteriosHisto filtro_;
  kit::TOrdenColumnas orden_;
  QString orden_informe_, indice_matri_;
  int pagina_ = 0;
  kit::TPantallaHistorico pantalla_;
};

}  // namespace averias
