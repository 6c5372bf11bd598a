// The choices behind the program parameters that hold a code: the way new
// vehicles inherit maintenance intervals (TIPO_MANTTO) and the default tax
// (IMPUESTOS, an Impuestos.CODIGO). The configuration dialog shows their
// texts and stores the code chosen.
#pragma once

#include <QString>
#include <vector>

namespace app::shell {

class TBasesDatos;

struct TOpcionConfig {
  int codigo = 0;
  QString texto;
  double tasa = 0;  // a tax's rate; 0 for the other choices
};

// "Marca y Modelo" (0), "Matricula" (1), "Tipo de Vehículo" (2); empty for
// another code.
QString TextoTipoMantto(int tipo);
std::vector<TOpcionConfig> OpcionesTipoMantto();

// The rows of Impuestos by rate, each shown as its rate ("21,00 %").
std::vector<TOpcionConfig> OpcionesImpuestos(TBasesDatos& bases);

}  // namespace app::shell
