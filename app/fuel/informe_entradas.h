// The delivery reports ("Imprimir combustible" and "Imprimir proveedor" of
// the delivery page and of its history): which of the four layouts the
// stock mode and the action choose, their titles and the order of their
// rows. Qt-free: the windows build the report from this.
#pragma once

#include <QString>
#include <string>

namespace fuel {

enum class TAgrupaEntradas { Deposito, Proveedor };

struct TDisposicionEntradas {
  QString formulario;
  QString titulo;    // the report's title
  QString indice;    // "Orden_Depo" or "Orden_Proveedor"
  TAgrupaEntradas agrupa = TAgrupaEntradas::Deposito;
  bool por_cantidad = true;
  bool historico = false;
};

TDisposicionEntradas DisposicionEntradas(TAgrupaEntradas agrupa, bool por_cantidad, bool historico);

// "Order By ..." of the index, ties by CODIGO.
std::string OrdenEntradas(const QString& indice);

// The unit price a history supplier report prints: the amount over the
// quantity, empty at no quantity.
QString PrecioHistoEntrada(double importe, double cantidad);

}  // namespace fuel
